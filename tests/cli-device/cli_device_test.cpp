// quillon-cli's firmware, reset, log and ports against rm72x-sim, and its progress line on a terminal
// and on a pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "program_run.h"
#include "sim_control.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;

// A uniquely named folder under the system temp directory. It is created by the constructor and
// removed with all its contents by the destructor, which ignores removal errors so it never
// throws.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    // A random number in the name keeps tests that run at the same time from sharing a folder.
    path_ = fs::temp_directory_path() / ("quillon-cli-test-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Returns a plain string, so fixture code can pass folder / "link" straight as a program
  // argument.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Binary mode keeps "\r\n" as written, which the log-file check relies on. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The simulated device with its adapter file, its link and its control socket in a private folder.
class CliDeviceTest : public ::testing::Test {
 protected:
  // Declared before sim, so it is built first and destroyed last. The simulator process therefore
  // ends before its folder is removed.
  TempDir folder;
  std::unique_ptr<ProgramRun> sim;
  std::string pty;

  // The test's own options come first, then the fixed paths inside the private folder. Start
  // blocks up to 10 s for the simulator's first full line of stdout, which is kept in pty.
  void Start(std::vector<std::string> args = {}) {
    // The adapter takes its terminal away at every power-off, as a real one does.
    args.insert(args.end(), {"--adapter", folder / "adapter", "--link", folder / "link", "--control",
                             folder / "control", "--time-scale", "0.2", "--usb-replug"});
    sim = std::make_unique<ProgramRun>(RM72X_SIM_PATH, args);
    ASSERT_TRUE(sim->WaitForOut("\n", 10000));
    // For example, an output of "X\nrest" gives pty = "X".
    pty = sim->out.substr(0, sim->out.find('\n'));
  }
  // Points the CLI at the same adapter file the simulator was given, so both use one simulated
  // adapter. With stderrOnTerminal, stderr goes to a 100-column pseudo-terminal instead of a pipe.
  std::unique_ptr<ProgramRun> Cli(const std::vector<std::string>& args, bool stderrOnTerminal = false) {
    return std::make_unique<ProgramRun>(QUILLON_CLI_PATH, args,
                                        std::vector<std::string>{"QUILLON_USB_ADAPTER_FILE=" + folder / "adapter"},
                                        stderrOnTerminal);
  }
  std::string Control(const std::string& command) { return test::SimControl(folder / "control", command); }
  // rfind("OK", 0) == 0 is a starts-with check. The simulator writes its state to dump.json in the
  // folder, and the text of that file is returned.
  std::string Dump() {
    EXPECT_EQ(Control("dump " + folder / "dump.json").rfind("OK", 0), 0u);
    return ReadFile(folder / "dump.json");
  }
  // Switches the device off and on once the run has asked the user to.
  void PowerCycleWhenAsked(ProgramRun& cli) {
    // Waits up to 15 s for the power-off instruction on stderr before cycling power, so the power
    // cycle never comes before the CLI is ready for it.
    ASSERT_TRUE(cli.WaitForErr("Выключите устройство из сети", 15000)) << cli.err;
    EXPECT_EQ(Control("power-cycle 400").rfind("OK", 0), 0u);
  }
};

// The image is 20000 bytes, shown as 20000 / 1024 = 19.53, printed as "19,5 КБ" with a decimal
// comma. The dump then confirms that the device stored all 20000 bytes.
TEST_F(CliDeviceTest, FirmwareFollowsThePowerCycleAndShowsItsProgressOnATerminal) {
  Start();
  const std::string image = folder / "rm72xusbe-2.0.bin";
  std::ofstream(image, std::ios::binary) << std::string(20000, 'F');
  auto cli = Cli({"firmware", image}, true);
  PowerCycleWhenAsked(*cli);
  EXPECT_EQ(cli->Finish(60000), 0) << cli->err;
  EXPECT_NE(cli->err.find("Прошивка загружена успешно. Устройство перезапущено."), std::string::npos);
  // The line redrawn in place, with bytes of the total.
  EXPECT_NE(cli->err.find("\r["), std::string::npos);
  EXPECT_NE(cli->err.find("\x1b[K"), std::string::npos);
  EXPECT_NE(cli->err.find("rm72xusbe-2.0.bin"), std::string::npos);
  EXPECT_NE(cli->err.find(" из 19,5 КБ"), std::string::npos) << cli->err;
  const std::string dump = Dump();
  EXPECT_NE(dump.find("\"size\": 20000"), std::string::npos) << dump;
}

TEST_F(CliDeviceTest, ASilentLoaderWaitsUntilCtrlCCancels) {
  Start({"--silent"});
  const std::string image = folder / "rm72xusbe-2.0.bin";
  std::ofstream(image, std::ios::binary) << "image";
  auto cli = Cli({"firmware", image});
  PowerCycleWhenAsked(*cli);
  // A condition that never holds turns WaitFor into a 3 s pause that collects output, so false is
  // the expected result.
  EXPECT_FALSE(cli->WaitFor([] { return false; }, 3000));  // still waiting for the loader
  cli->Interrupt();
  // Ctrl-C while waiting for the loader ends with exit status 4.
  EXPECT_EQ(cli->Finish(), 4);
  EXPECT_NE(cli->err.find("Загрузка отменена."), std::string::npos) << cli->err;
  // stderr is a pipe: plain lines, no drawing.
  EXPECT_EQ(cli->err.find('\r'), std::string::npos);
  EXPECT_EQ(cli->err.find("\x1b"), std::string::npos);
  // An empty firmware list in the dump means nothing was stored.
  EXPECT_NE(Dump().find("\"firmware\": [\n  ]"), std::string::npos);
}

TEST_F(CliDeviceTest, ResetNeedsYesAndThenFollowsTheLoaderToTheEnd) {
  Start({"--reset-steps", "100,100,100,100,100"});
  {
    auto cli = Cli({"reset"});
    EXPECT_EQ(cli->Finish(), 1);
    EXPECT_NE(cli->err.find("--yes"), std::string::npos);
  }
  auto cli = Cli({"reset", "--yes", "--port", folder / "link"});
  PowerCycleWhenAsked(*cli);
  EXPECT_EQ(cli->Finish(60000), 0) << cli->err;
  EXPECT_NE(cli->err.find("Настройки сброшены."), std::string::npos) << cli->err;
  EXPECT_NE(Dump().find("\"full_resets\": 1"), std::string::npos);
}

// The test waits for at least five lines on stdout, checks that the simulator is streaming, then
// sends Ctrl-C. The CLI must exit 0 and leave the simulator logged out.
TEST_F(CliDeviceTest, LogPrintsMessagesUntilCtrlCLeavesTheServiceMenu) {
  Start({"--log-period", "50"});
  const std::string saved = folder / "log.txt";
  auto cli = Cli({"log", "--output", saved, "--lines", "system,1,2,3,4,5,6,7,8"});
  ASSERT_TRUE(cli->WaitFor([&] { return std::count(cli->out.begin(), cli->out.end(), '\n') >= 5; }, 15000)) << cli->err;
  EXPECT_EQ(Control("state"), "OK streaming");
  cli->Interrupt();
  EXPECT_EQ(cli->Finish(), 0) << cli->err;
  EXPECT_EQ(Control("state"), "OK logged-out");
  // Every line: port | kind | time  | text; the file holds the same rows in its own format.
  std::istringstream lines(cli->out);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    ++rows;
    EXPECT_NE(line.find(" | "), std::string::npos) << line;
    // Two spaces before the bar in " | " separate the time column from the text.
    EXPECT_NE(line.find("  | "), std::string::npos) << line;
  }
  const std::string file = ReadFile(saved);
  // Counting '\n' also counts each "\r\n", so the file must hold exactly as many rows as stdout,
  // with CRLF line ends.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), rows);
  EXPECT_NE(file.find("  | "), std::string::npos);
  EXPECT_NE(file.find("\r\n"), std::string::npos);

  // After the log has left the service menu, info works in both its text and JSON forms. The JSON
  // check is a prefix match.
  auto info = Cli({"info"});
  EXPECT_EQ(info->Finish(), 0) << info->err;
  EXPECT_NE(info->out.find("ConfigID"), std::string::npos);
  auto json = Cli({"info", "--json"});
  EXPECT_EQ(json->Finish(), 0) << json->err;
  EXPECT_EQ(json->out.rfind("{\"table\":\"DEVICEINFO\",\"fields\":[{\"key\":", 0), 0u) << json->out;
  EXPECT_NE(json->out.find("{\"key\":\"ConfigID\","), std::string::npos) << json->out;

  // The saved log is never overwritten.
  auto again = Cli({"log", "--output", saved});
  // A second log to the same --output exits 3 and leaves the file byte for byte as it was.
  EXPECT_EQ(again->Finish(), 3);
  EXPECT_EQ(ReadFile(saved), file);
}

TEST_F(CliDeviceTest, LogKindsFilterTheMessages) {
  Start({"--log-period", "50"});
  auto cli = Cli({"log", "--kinds", "I"});
  ASSERT_TRUE(cli->WaitFor([&] { return std::count(cli->out.begin(), cli->out.end(), '\n') >= 3; }, 15000)) << cli->err;
  cli->Interrupt();
  EXPECT_EQ(cli->Finish(), 0);
  std::istringstream lines(cli->out);
  std::string line;
  while (std::getline(lines, line)) EXPECT_NE(line.find(" | INF | "), std::string::npos) << line;
  // An unknown kind is rejected with exit status 1.
  EXPECT_EQ(Cli({"log", "--kinds", "X"})->Finish(), 1);
}

TEST_F(CliDeviceTest, PortsListTheSimulatedAdapter) {
  Start();
  auto cli = Cli({"ports"});
  EXPECT_EQ(cli->Finish(), 0) << cli->err;
  EXPECT_NE(cli->out.find(folder / "link" + "  [адаптер устройства]"), std::string::npos) << cli->out;
  EXPECT_NE(cli->out.find("серийный номер: OR72A00117"), std::string::npos) << cli->out;
  auto json = Cli({"ports", "--json"});
  EXPECT_EQ(json->Finish(), 0);
  EXPECT_EQ(json->out.front(), '[');
  EXPECT_NE(json->out.find("\"path\":\"" + folder / "link" + "\""), std::string::npos) << json->out;
  EXPECT_NE(json->out.find("\"deviceAdapter\":true,\"simulated\":true,\"opens\":true"), std::string::npos) << json->out;

  // Held by another program (here the log): said so, with what usually lies behind it.
  auto log = Cli({"log"});
  // Waiting for the first log line makes sure the log holds the port before ports looks at it.
  ASSERT_TRUE(log->WaitForOut("\n", 15000)) << log->err;
  auto held = Cli({"ports"});
  // A port held by another program still gives exit 0. The listing only explains why the port does
  // not open.
  EXPECT_EQ(held->Finish(), 0);
  EXPECT_NE(held->out.find("не открывается: " + folder / "link"), std::string::npos) << held->out;
  EXPECT_NE(held->out.find("Порт занят другой программой"), std::string::npos) << held->out;
  log->Interrupt();
  EXPECT_EQ(log->Finish(), 0);
}

TEST_F(CliDeviceTest, ReadShowsTheProgressLineOnATerminalOnly) {
  Start();
  struct Case {
    bool terminal;
    bool quiet;
  };
  // Each case is terminal/quiet. std::to_string(bool) yields "1" or "0", so the traces read "10",
  // "00" and "11".
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.terminal) + std::to_string(c.quiet));
    std::error_code ignored;
    // The file is removed between cases so each read starts fresh. The error code absorbs the case
    // where no file exists.
    fs::remove(folder / "a.qcf", ignored);
    std::vector<std::string> args = {"read", folder / "a.qcf", "SYSPARAM", "MENU(1)"};
    if (c.quiet) args.push_back("--quiet");
    auto cli = Cli(args, c.terminal);
    EXPECT_EQ(cli->Finish(), 0) << cli->err;
    // Two entries, SYSPARAM and MENU(1), end at "2/2". The redrawn form shows "] 2/2 ", the
    // plain-line form shows "[2/2]", and --quiet leaves stderr empty.
    const bool drawn = cli->err.find("\r[") != std::string::npos && cli->err.find("\x1b[K") != std::string::npos;
    EXPECT_EQ(drawn, c.terminal && !c.quiet) << cli->err;
    if (drawn) {
      EXPECT_NE(cli->err.find("] 2/2 "), std::string::npos) << cli->err;
    }
    if (!c.terminal) {
      EXPECT_NE(cli->err.find("[2/2]"), std::string::npos) << cli->err;
    }
    if (c.quiet) {
      EXPECT_EQ(cli->err, "");
    }
  }
}

TEST_F(CliDeviceTest, AnEntryThatFailsKeepsALineAboveTheProgressLine) {
  Start();
  {
    // The first read creates a.qcf, so the write that follows has a SYSPARAM entry to send.
    auto cli = Cli({"read", folder / "a.qcf", "SYSPARAM"});
    ASSERT_EQ(cli->Finish(), 0) << cli->err;
  }
  // The simulator is told to fail, so with --on-error skip the write ends with exit 4. The entry's
  // "[1/1]" line stays on stderr above the progress line, and stdout counts one error.
  Control("set-error 0:3");
  auto cli = Cli({"write", folder / "a.qcf", "SYSPARAM", "--on-error", "skip", "--no-backup"}, true);
  EXPECT_EQ(cli->Finish(), 4);
  EXPECT_NE(cli->err.find("[1/1] системные параметры: "), std::string::npos) << cli->err;
  EXPECT_NE(cli->out.find("Ошибок при записи: 1"), std::string::npos) << cli->out;
}

// A second of 16-bit mono PCM at 8 kHz.
std::string TestWav() {
  const std::uint32_t samples = 8000;
  std::string wav = "RIFF";
  // Little-endian, lowest byte first, as RIFF requires.
  auto u32 = [&wav](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&wav](std::uint16_t v) {
    wav += static_cast<char>(v & 0xFF);
    wav += static_cast<char>(v >> 8);
  };
  u32(36 + samples * 2);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  wav += "data";
  u32(samples * 2);
  // Each sample is (i % 40) * 800, a ramp from 0 to 31200 that repeats every 40 samples, which is
  // 200 times a second at 8000 Hz.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 40) * 800));
  return wav;
}

// The traces of a read, of a write with a voice file and of a login with a wrong password are readable
// and hold no password: neither the device's own (the read, into a file whose menu-level passwords
// differ), nor the file's (the write, after they were changed); an existing trace file is never replaced.
TEST_F(CliDeviceTest, TracesAreReadableAndHoldNoPassword) {
  Start();
  const std::string qcf = folder / "a.qcf";
  auto create = Cli({"new", qcf});
  ASSERT_EQ(create->Finish(), 0) << create->err;
  // Sets Password[2] and Password[3] of SYSPARAM in the file, one set run each.
  auto setFilePasswords = [&](const char* second, const char* third) {
    for (auto [key, value] : {std::pair{"Password[2]", second}, std::pair{"Password[3]", third}}) {
      auto set = Cli({"set", qcf, "SYSPARAM", key, value});
      ASSERT_EQ(set->Finish(), 0) << set->err;
    }
  };
  // The file's passwords differ from the device's before the read replaces SYSPARAM from the
  // device.
  setFilePasswords("4455", "6677");
  auto read = Cli({"read", qcf, "SYSPARAM", "--trace", folder / "read.trace"});
  ASSERT_EQ(read->Finish(), 0) << read->err;
  // The new file passwords are the ones the write then sends, and they must not show in its trace.
  setFilePasswords("24680246", "13579135");
  auto set = Cli({"set", qcf, "MENU(1)", "Message", "hello.wav"});
  ASSERT_EQ(set->Finish(), 0) << set->err;
  fs::create_directories(folder / "a.messages/50101");
  std::ofstream(folder / "a.messages/50101/hello.wav", std::ios::binary) << TestWav();
  auto write = Cli({"write", qcf, "SYSPARAM", "MENU(1)", "--files", "--no-backup", "--replace-files", "always",
                    "--trace", folder / "write.trace", "--trace-data"});
  ASSERT_EQ(write->Finish(60000), 0) << write->err;
  // A wrong --password makes the log-in fail with exit 4, yet the trace is still written.
  auto wrong = Cli({"info", "--password", "1111", "--trace", folder / "wrong.trace"});
  EXPECT_EQ(wrong->Finish(), 4) << wrong->err;

  const std::string readTrace = ReadFile(folder / "read.trace");
  const std::string writeTrace = ReadFile(folder / "write.trace");
  const std::string wrongTrace = ReadFile(folder / "wrong.trace");
  for (const std::string* trace : {&readTrace, &writeTrace, &wrongTrace}) {
    EXPECT_NE(trace->find("# порт " + folder / "link" + " открыт"), std::string::npos) << *trace;
    // Each trace shows a password sent in masked form as "***\r".
    EXPECT_NE(trace->find("-> \"***\\r\""), std::string::npos) << *trace;
    // After the header, whose folder name has random digits.
    const std::string traffic = trace->substr(std::min(trace->find('\n'), trace->size()));
    // The list includes the file passwords set above and the wrong password 1111. None of these
    // strings may appear anywhere in the traffic.
    for (const char* password : {"5827", "6938", "7049", "24680246", "13579135", "1111", "mubo"}) {
      EXPECT_EQ(traffic.find(password), std::string::npos) << *trace;
    }
  }
  EXPECT_NE(readTrace.find("-> \" geto 0 \""), std::string::npos) << readTrace;
  EXPECT_NE(readTrace.find("<- \"*** *** *** "), std::string::npos) << readTrace;
  EXPECT_NE(writeTrace.find("-> \" seto 0 *** *** *** "), std::string::npos) << writeTrace;
  // With --trace-data, the block summary is followed by a new line indented nine spaces.
  EXPECT_NE(writeTrace.find("-> блок 1: 1024 байт, CRC верна\n         "), std::string::npos) << writeTrace;
  EXPECT_NE(wrongTrace.find("ERROR"), std::string::npos) << wrongTrace;

  auto again = Cli({"info", "--trace", folder / "read.trace"});
  // An existing trace path makes the run exit 3 with an error about creating the trace, and the
  // old trace stays unchanged.
  EXPECT_EQ(again->Finish(), 3) << again->err;
  EXPECT_NE(again->err.find("не удалось создать журнал обмена"), std::string::npos) << again->err;
  EXPECT_EQ(ReadFile(folder / "read.trace"), readTrace);
}

TEST_F(CliDeviceTest, ALostLineEndsTheReadWithExit4AndLeavesTheFileAlone) {
  // A slow line rate keeps the read running long enough to power-cycle the device in the middle of
  // it.
  Start({"--line-rate", "38400"});
  const std::string file = folder / "a.qcf";
  {
    auto cli = Cli({"read", file, "SYSPARAM"});
    ASSERT_EQ(cli->Finish(), 0) << cli->err;
  }
  const std::string before = ReadFile(file);
  auto cli = Cli({"read", file, "--on-error", "retry"});
  // The power cycle comes once the third entry has started.
  ASSERT_TRUE(cli->WaitForErr("[3/", 15000)) << cli->err;
  ASSERT_EQ(Control("power-cycle 3000"), "OK");
  const auto lostAt = std::chrono::steady_clock::now();
  EXPECT_EQ(cli->Finish(5000), 4) << cli->err;
  // The loss must end the run within 2 s of the power cycle, not at the 5 s Finish limit.
  EXPECT_LT(std::chrono::steady_clock::now() - lostAt, std::chrono::milliseconds(2000));
  EXPECT_EQ(ReadFile(file), before);
  const std::string lost = "Связь с устройством потеряна\n" + folder / "link" + ": устройство отключено от компьютера.";
  const std::size_t at = cli->err.find(lost);
  EXPECT_NE(at, std::string::npos) << cli->err;
  // Searching again from at + 1 shows the loss message appears only once, and no no-answer message
  // appears at all.
  EXPECT_EQ(cli->err.find(lost, at + 1), std::string::npos) << cli->err;
  EXPECT_EQ(cli->err.find("Нет ответа"), std::string::npos) << cli->err;
}

// Occurrences of text in all.
std::size_t Count(const std::string& all, const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++count;
  return count;
}

// "--on-error retry" gives each failing step three retries in a row; a step that succeeded in between
// starts the count anew, so a long run is not given up for failures spread over it.
TEST_F(CliDeviceTest, RetryGivesEachStepThreeRetriesInARow) {
  Start();
  // The device information at log-in fails three rounds of three runs (three retries), then the system
  // parameters fail one round.
  Control("set-error 90:2:9");
  Control("set-error 0:2:3");
  auto cli = Cli({"read", folder / "a.qcf", "SYSPARAM", "--on-error", "retry"});
  EXPECT_EQ(cli->Finish(), 0) << cli->err;
  // Four error messages in all, and the read still succeeds with exit 0.
  EXPECT_EQ(Count(cli->err, "Неверный код объекта"), 4u) << cli->err;

  // Four rounds of one step: the fourth is not retried.
  Control("set-error 0:2:12");
  cli = Cli({"read", folder / "a.qcf", "SYSPARAM", "--on-error", "retry"});
  // The same step failing a fourth time in a row is not retried, so the read ends with exit 4.
  EXPECT_EQ(cli->Finish(), 4) << cli->err;
  EXPECT_EQ(Count(cli->err, "Неверный код объекта"), 4u) << cli->err;
}

}  // namespace
}  // namespace quillon
