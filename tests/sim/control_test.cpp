// The control channel and the dump.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "sim_process.h"

namespace quillon::sim::testing {
namespace {

TEST(Control, ReadsAndChangesTheDeviceAndDumpsOnQuit) {
  TempDir dir;
  std::string dump = dir.File("out.json");
  SimProcess sim({"--dump", dump});
  EXPECT_EQ(sim.Control("state"), "OK logged-out");
  EXPECT_EQ(sim.Control("get 1"), "OK - - - - - - - - - - - - - - - - - - - -");
  EXPECT_EQ(sim.Control("set 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"), "OK");
  EXPECT_EQ(sim.Control("set 1 1"), "ERR store answered 3");
  EXPECT_EQ(sim.Control("set-file 50101 \xcf\xf0\xe8\xe2\xe5\xf2.ktm 77"), "OK");
  // Field 001 holds no file, so set-file is refused there.
  EXPECT_EQ(sim.Control("set-file 001 a 1"), "ERR no file field 001");
  EXPECT_EQ(sim.Control("password 4444"), "OK");
  EXPECT_EQ(sim.Control("frobnicate"), "ERR unknown command: frobnicate");
  sim.Login("4444");
  EXPECT_EQ(sim.Command(" getp 50101 "), "{01:\xcf\xf0\xe8\xe2\xe5\xf2.ktm:77} OK\r\n#");
  EXPECT_EQ(sim.Control("state"), "OK console");
  EXPECT_EQ(sim.Control("busy on"), "OK");
  EXPECT_EQ(sim.Control("quit"), "OK");
  EXPECT_EQ(sim.Stop(), 0);

  std::ifstream in(dump);
  std::string json((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(json.find("\"1\": \"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\""), std::string::npos);
  EXPECT_NE(json.find("\"50101\": {\"name\": \"Привет.ktm\", \"size\": 77, \"crc32\": \""), std::string::npos) << json;
  EXPECT_NE(json.find("\"0\": \"4444 6938"), std::string::npos);
}

// A file set or removed on the control channel shows in the very next getp of the same console
// session, with no new login.
TEST(Control, RemovingAFileShowsAtOnceOnTheConsole) {
  SimProcess sim;
  sim.Login();
  sim.Control("set-file 705 x.ktm 10");
  EXPECT_EQ(sim.Command(" getp 705 "), "{05:x.ktm:10} OK\r\n#");
  EXPECT_EQ(sim.Control("remove-file 705"), "OK");
  EXPECT_EQ(sim.Command(" getp 705 "), "{} OK\r\n#");
}

}  // namespace
}  // namespace quillon::sim::testing

namespace quillon::sim::testing {
namespace {

// A shell starts the simulator in the background and exits after 0.3 s, leaving it without its
// parent. The simulator must then end on its own within about 2 s.
TEST(Lifetime, TheSimulatorEndsWhenItsParentGoesAway) {
  TempDir dir;
  std::string pid_file = dir.File("pid");
  // A shell starts the simulator in the background, notes its process id and exits at once.
  std::string command = "sh -c '" + SimulatorPath() + " >/dev/null & echo $! > " + pid_file + "; sleep 0.3'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(pid_file);
  int pid = 0;
  in >> pid;
  ASSERT_GT(pid, 0);
  // Gone: no such process, or a zombie waiting for whoever adopted it.
  auto ended = [pid] {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      // A State line containing Z marks a zombie, which counts as ended; a missing status file
      // counts as ended too.
      if (line.starts_with("State:")) return line.find('Z') != std::string::npos;
    }
    return true;
  };
  bool gone = false;
  for (int i = 0; i < 40 && !gone; ++i) {
    gone = ended();
    if (!gone) usleep(50000);
  }
  EXPECT_TRUE(gone);
  // Kills a survivor so it does not outlive the test.
  if (!gone) kill(pid, SIGKILL);
}

}  // namespace
}  // namespace quillon::sim::testing
