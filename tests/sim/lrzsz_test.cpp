// YModem against sz and rz from lrzsz, an implementation written by others.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <thread>

#include "sim_process.h"

namespace quillon::sim::testing {
namespace {

// A USB adapter holds what it receives for up to its latency timer (16 ms by default) before passing
// it on.
constexpr auto kAdapterLatency = 16ms;

// Copies the peer's output to the simulator's pty until the peer closes it, each chunk after the
// adapter's latency. On a bare pty two habits of lrzsz lose bytes a real line would carry: rz purges
// its input just after writing each request, so an answer that comes at once can be purged with it
// (fatal for the batch's closing block, which the device sends only once); and rz flushes its
// terminal on exit, which can take back its final ACK. A pipe, which nothing flushes, with the
// adapter's latency behaves like the line even when rz is held up between its write and its purge.
void CarryPeerOutput(int from, SimProcess& sim) {
  char buffer[4096];
  ssize_t got;
  while ((got = read(from, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      return;
    }
    std::this_thread::sleep_for(kAdapterLatency);
    sim.Send(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

// Runs a program that reads the simulator's pty and writes to it through CarryPeerOutput, in
// `folder`; returns its exit status.
int RunOnPort(SimProcess& sim, std::vector<std::string> args, const std::string& folder) {
  int output[2];
  if (pipe(output) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(sim.fd(), STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(output[1]);
  std::thread carrier(CarryPeerOutput, output[0], std::ref(sim));
  int status = 0;
  waitpid(pid, &status, 0);
  carrier.join();  // the pipe ends when the program does, after its last byte has been carried
  close(output[0]);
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
