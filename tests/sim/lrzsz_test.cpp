// YModem against sz and rz from lrzsz, an implementation written by others.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "sim_process.h"

namespace quillon::sim::testing {
namespace {

// Runs a program with the pty as its standard input and output, in `folder`; returns its exit status.
int RunOnPort(SimProcess& sim, const std::vector<std::string>& args, const std::string& folder) {
  pid_t pid = fork();
  if (pid == 0) {
    dup2(sim.fd(), STDIN_FILENO);
    dup2(sim.fd(), STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (auto& arg : const_cast<std::vector<std::string>&>(args)) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Lrzsz, SzUploadsAndRzDownloadsTheSameBytes) {
  if (access("/usr/bin/sz", X_OK) != 0 || access("/usr/bin/rz", X_OK) != 0) GTEST_SKIP() << "lrzsz missing";
  SimProcess sim;
  TempDir out;
  std::string data(5000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 31 + 7) % 251);
  {
    std::ofstream file(sim.dir().File("voice.ktm"), std::ios::binary);
    file << data;
  }
  sim.Login();
  sim.Send(" ul 704 ");
  ASSERT_TRUE(sim.ReadUntil("C", 2000ms));
  EXPECT_EQ(RunOnPort(sim, {"sz", "--ymodem", "-k", "-b", "voice.ktm"}, sim.dir().path().string()), 0);
  sim.ReadFor(200ms);  // sz may already have taken the reply
  EXPECT_EQ(sim.Command(" getp 704 "), "{04:voice.ktm:5000} OK\r\n#");

  sim.Send(" dl 704 ");
  ASSERT_TRUE(sim.ReadUntil("START", 2000ms));
  EXPECT_EQ(RunOnPort(sim, {"rz", "--ymodem", "-b", "-y"}, out.path().string()), 0);
  EXPECT_EQ(ReadFile(out.File("voice.ktm")), data);
  EXPECT_TRUE(sim.ReadUntil("OK\r\n#", 5000ms));
  EXPECT_EQ(sim.Command(" geto 0 ").substr(0, 4), "5827");
}

}  // namespace
}  // namespace quillon::sim::testing
