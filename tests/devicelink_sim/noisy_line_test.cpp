// quillon-cli against rm72x-sim on a line that loses or damages bytes. Every run must end with the
// right values and files, or with exit 4 and the settings file untouched; none may end with exit 0 and
// a wrong value, and none may run past the transfer's bounds. The seeds are listed so that a failure
// repeats; QUILLON_SLOW_TESTS=1 runs the long sweeps as well.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "../devicelink/temp_folder.h"
#include "child_process.h"
#include "sim_control.h"

namespace quillon {
namespace {

using test::ChildProcess;
using test::SimControl;
using test::TempFolder;
using test::TestWav;
namespace fs = std::filesystem;

bool SlowTestsWanted() {
  const char* wanted = std::getenv("QUILLON_SLOW_TESTS");
  return wanted && std::string(wanted) == "1";
}

std::vector<int> Seeds(int first, int count) {
  std::vector<int> seeds;
  for (int i = 0; i < count; ++i) seeds.push_back(first + i);
  return seeds;
}

struct CliRun {
  int exit = -1;  // -1: still running at the limit (killed)
  double seconds = 0;
};

class NoisyLineTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::unique_ptr<ChildProcess> sim;
  std::string pty;

  void StartSim(std::vector<std::string> args) {
    sim.reset();
    fs::remove(folder / "control");
    args.insert(args.end(), {"--control", folder / "control"});
    sim = std::make_unique<ChildProcess>(RM72X_SIM_PATH, args);
    pty = sim->FirstLine();
    ASSERT_FALSE(pty.empty());
  }
  std::string Sim(const std::string& command) { return SimControl(folder / "control", command); }

  CliRun Cli(const std::vector<std::string>& args, int limitMs = 20000) {
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const auto start = std::chrono::steady_clock::now();
    ChildProcess cli(QUILLON_CLI_PATH, args, -1, quiet);
    CliRun run;
    run.exit = cli.Wait(limitMs);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(quiet);
    return run;
  }
  std::string NewSettings(const std::string& name) {
    const std::string path = folder / name;
    fs::remove(path);
    fs::remove_all(folder / (fs::path(name).stem().string() + ".messages"));
    EXPECT_EQ(Cli({"new", path}).exit, 0);
    return path;
  }
};

// A voice file of field 701, read with the settings table it belongs to. Each lost byte inside a block
// costs the receiver its one-second byte wait, so the quick set uses 8 KB and the slow sweep 40 KB.
TEST_F(NoisyLineTest, DownloadsThroughALossyLineEndWholeOrFailCleanly) {
  struct Case {
    const char* option;
    const char* rate;
    std::vector<int> seeds;
    const char* size;
  };
  std::vector<Case> cases = {{"--drop-rate", "0.001", {1, 2}, "8000"},
                             {"--corrupt-rate", "0.001", {1, 2}, "8000"},
                             {"--corrupt-rate", "0.01", {7}, "8000"}};  // too much: exit 4
  if (SlowTestsWanted()) {
    cases.push_back({"--drop-rate", "0.001", Seeds(10, 10), "40000"});
    cases.push_back({"--corrupt-rate", "0.002", Seeds(10, 20), "40000"});
    cases.push_back({"--drop-rate", "0.005", Seeds(40, 5), "8000"});
  }
  std::map<std::string, std::string> wanted;  // size -> the WAV of a clean read
  for (const Case& c : cases) {
    if (wanted.count(c.size)) continue;
    StartSim({});
    ASSERT_EQ(Sim("set-file 701 v.ktm " + std::string(c.size)).substr(0, 2), "OK");
    const std::string reference = NewSettings("ref.qcf");
    ASSERT_EQ(Cli({"read", reference, "SUBST", "--files", "--port", pty}).exit, 0);
    wanted[c.size] = TempFolder::Read(folder / "ref.messages/701/v.wav");
    ASSERT_FALSE(wanted[c.size].empty());
  }
  for (const Case& c : cases) {
    for (int seed : c.seeds) {
      const std::string label =
          std::string(c.option) + " " + c.rate + " --seed " + std::to_string(seed) + ", " + c.size + " bytes";
      StartSim({c.option, c.rate, "--seed", std::to_string(seed)});
      ASSERT_EQ(Sim("set-file 701 v.ktm " + std::string(c.size)).substr(0, 2), "OK");
      const std::string settings = NewSettings("a.qcf");
      const std::string before = TempFolder::Read(settings);
      // Three runs of at most ten failed tries of a second or so each, and the rest of the table.
      const CliRun run = Cli({"read", settings, "SUBST", "--files", "--port", pty}, 150000);
      ASSERT_NE(run.exit, -1) << label << ": still running after " << run.seconds << " s";
      EXPECT_TRUE(run.exit == 0 || run.exit == 4) << label << ": exit " << run.exit;
      if (run.exit == 0) {
        EXPECT_EQ(TempFolder::Read(folder / "a.messages/701/v.wav"), wanted[c.size]) << label;
      } else {
        EXPECT_EQ(TempFolder::Read(settings), before) << label;
      }
      std::printf("[ noisy    ] read --files %s: exit %d after %.1f s\n", label.c_str(), run.exit, run.seconds);
    }
  }
}

// Reads of every table through a console that loses or damages bytes, verified: each ends with every
// value right (the file equals that of a clean read) or with exit 4 and the file untouched. The device
// holds values that differ from a new file's, so a table left unread would show too.
TEST_F(NoisyLineTest, VerifiedReadsThroughANoisyConsoleAreRightOrFail) {
  const std::string store = NewSettings("store.qcf");
  ASSERT_EQ(Cli({"set", store, "SYSPARAM", "DTMFLenMs", "120"}).exit, 0);
  ASSERT_EQ(Cli({"set", store, "MAILBOX(0)", "MaxMsgs", "35"}).exit, 0);
  StartSim({"--store", store});
  const std::string reference = NewSettings("ref.qcf");
  ASSERT_EQ(Cli({"read", reference, "--port", pty}).exit, 0);
  const std::string wanted = TempFolder::Read(reference);

  struct Case {
    const char* option;
    const char* rate;
    std::vector<int> seeds;
  };
  // Seeds 2, 5 and 6 of the lossy console gave exit 0 with a wrong value before replies were checked.
  std::vector<Case> cases = {{"--drop-rate", "0.001", {1, 2, 5, 6}}, {"--corrupt-rate", "0.001", {1, 2, 3}}};
  if (SlowTestsWanted()) {
    // 100 reads of all tables at one byte in a thousand, and a few at ten times that.
    cases = {{"--drop-rate", "0.001", Seeds(1, 50)},
             {"--corrupt-rate", "0.001", Seeds(1, 50)},
             {"--drop-rate", "0.01", Seeds(100, 5)},
             {"--corrupt-rate", "0.01", Seeds(100, 5)}};
  }
  int right = 0;
  int failed = 0;
  for (const Case& c : cases) {
    for (int seed : c.seeds) {
      const std::string label = std::string(c.option) + " " + c.rate + " --seed " + std::to_string(seed);
      StartSim({"--store", store, "--fault-scope", "console", c.option, c.rate, "--seed", std::to_string(seed)});
      const std::string settings = NewSettings("a.qcf");
      const std::string before = TempFolder::Read(settings);
      const CliRun run = Cli({"read", settings, "--verify", "--port", pty}, 100000);
      ASSERT_NE(run.exit, -1) << label << ": still running after " << run.seconds << " s";
      EXPECT_TRUE(run.exit == 0 || run.exit == 4) << label << ": exit " << run.exit;
      if (run.exit == 0) {
        EXPECT_EQ(TempFolder::Read(settings), wanted) << label << ": exit 0 with a wrong value";
        ++right;
      } else {
        EXPECT_EQ(TempFolder::Read(settings), before) << label;
        ++failed;
      }
      std::printf("[ noisy    ] read --verify %s: exit %d after %.1f s\n", label.c_str(), run.exit, run.seconds);
    }
  }
  std::printf("[ noisy    ] %d reads right, %d ended with exit 4\n", right, failed);
}

// Block 4's number is EOT: with its header lost it must not end the download as a short file.
TEST_F(NoisyLineTest, ALostHeaderByteCostsOneRepetitionNotTheFile) {
  StartSim({"--lose-header", "4"});
  ASSERT_EQ(Sim("set-file 701 v.ktm 9000").substr(0, 2), "OK");
  const std::string settings = NewSettings("a.qcf");
  ASSERT_EQ(Cli({"read", settings, "SUBST", "--files", "--port", pty}).exit, 0);
  StartSim({});
  ASSERT_EQ(Sim("set-file 701 v.ktm 9000").substr(0, 2), "OK");
  const std::string reference = NewSettings("ref.qcf");
  ASSERT_EQ(Cli({"read", reference, "SUBST", "--files", "--port", pty}).exit, 0);
  EXPECT_EQ(TempFolder::Read(folder / "a.messages/701/v.wav"), TempFolder::Read(folder / "ref.messages/701/v.wav"));
}

// The device took the upload but its last ACK was lost: its " OK" counts, the upload is not repeated.
TEST_F(NoisyLineTest, ALostLastAckOfAnUploadIsASuccess) {
  StartSim({"--lose-last-ack"});
  const std::string settings = NewSettings("a.qcf");
  folder.Write("a.messages/701/hello.wav", TestWav(8000));
  ASSERT_EQ(Cli({"set", settings, "SUBST", "MsgBeforeXfer", "hello.wav"}).exit, 0);
  const CliRun run = Cli({"write", settings, "SUBST", "--files", "--no-backup", "--port", pty});
  EXPECT_EQ(run.exit, 0);
  EXPECT_LT(run.seconds, 10.0);
  EXPECT_NE(Sim("get 7").find(":hello.ktm:"), std::string::npos);
}

}  // namespace
}  // namespace quillon
