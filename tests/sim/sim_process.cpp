/*
 * Runs the simulator as a child process for one test and drives its pty. The constructor forks and
 * execs the simulator, reads the pty path it prints as its first stdout line, and opens that pty
 * in raw mode. Send, the Read methods, Command and Login all share that one descriptor, so bytes
 * one call leaves unread are seen by the next. Control uses a separate Unix socket in the test's
 * private folder, with one connection per command. Stop, which the destructor also runs, ends the
 * child with SIGTERM and reaps it.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <stdexcept>

namespace quillon::sim::testing {

std::string SimulatorPath() {
  return RM72X_SIM_PATH;
}

TempDir::TempDir() {
  std::random_device random;
  // The process id and a random number in the name keep apart the folders of tests that run at the
  // same time.
  path_ = std::filesystem::temp_directory_path() /
          ("rm72x-sim-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload of remove_all reports failure instead of throwing, so cleanup cannot
  // throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

SimProcess::SimProcess(std::vector<std::string> args) {
  control_path_ = dir_.File("control.sock");
  // The simulator path goes first to become argv[0] for execv. The caller's arguments come after
  // the control option.
  args.insert(args.begin(), {SimulatorPath(), "--control", control_path_});
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    // Only stdout is redirected, so the parent can read the port name; stdin and stderr stay the
    // test's own.
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the atexit handlers and stdio buffers the child copied from the parent.
    _exit(127);
  }
  // Closing the parent's write end lets the read below see end-of-file if the child exits or fails
  // to exec before printing.
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(out[0]);
  // An empty first line means exec failed or the simulator printed nothing.
  if (line.empty()) throw std::runtime_error("the simulator did not start");
  port_ = line;
  fd_ = open(port_.c_str(), O_RDWR | O_NOCTTY);
  if (fd_ < 0) throw std::runtime_error("cannot open " + port_);
  termios tio{};
  tcgetattr(fd_, &tio);
  // Raw mode passes bytes through unchanged, with no echo, no line buffering and no CR/LF
  // translation, which binary blocks need.
  cfmakeraw(&tio);
  tcsetattr(fd_, TCSANOW, &tio);
}

SimProcess::~SimProcess() {
  Stop();
  if (fd_ >= 0) close(fd_);
}

int SimProcess::Stop() {
  // A pid_ of -1 marks a process that has already stopped, so a second call, including the
  // destructor's, returns -1 without signalling.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

void SimProcess::Send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      // If a write takes nothing, this waits up to 100 ms for the pty to accept more before trying
      // again.
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 100);
    }
  }
}

std::optional<unsigned char> SimProcess::ReadByte(Ms timeout) {
  pollfd p{fd_, POLLIN, 0};
  // Returns nullopt both when the time-out passes and when the read fails.
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  unsigned char c;
  if (read(fd_, &c, 1) != 1) return std::nullopt;
  return c;
}

std::string SimProcess::ReadFor(Ms duration) {
  std::string text;
  auto end = std::chrono::steady_clock::now() + duration;
  for (;;) {
    // The time left is recomputed on each pass, so poll never waits past the end, and the method
    // always uses the full duration.
    auto left = std::chrono::duration_cast<Ms>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return text;
    pollfd p{fd_, POLLIN, 0};
    // A poll time-out or error just loops back to the deadline check.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> SimProcess::ReadUntil(std::string_view wanted, Ms timeout, std::string* partial) {
  std::string text;
  auto end = std::chrono::steady_clock::now() + timeout;
  while (text.find(wanted) == std::string::npos) {
    auto left = std::chrono::duration_cast<Ms>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      if (partial) *partial = text;
      return std::nullopt;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    // One byte at a time, so nothing after the wanted text is taken from the line.
    char c;
    if (read(fd_, &c, 1) == 1) text.push_back(c);
  }
  return text;
}

std::string SimProcess::Command(std::string_view bytes, Ms timeout) {
  Send(bytes);
  std::string partial;
  // The reply ends at the first # read.
  auto reply = ReadUntil("#", timeout, &partial);
  // On a time-out, a marker plus whatever had arrived is returned, so a failed comparison shows
  // what came.
  return reply ? *reply : "(no prompt) " + partial;
}

void SimProcess::Login(std::string_view password) {
  // A carriage return brings up the password prompt.
  Send("\r");
  if (!ReadUntil("Password: ", 2000ms)) throw std::runtime_error("no password prompt");
  Send(std::string(password) + "\r");
  if (!ReadUntil("#", 2000ms)) throw std::runtime_error("login failed");
}

std::string SimProcess::Control(const std::string& command) {
  int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy leaves room for the terminating NUL, which the zeroed address already holds.
  std::strncpy(address.sun_path, control_path_.c_str(), sizeof address.sun_path - 1);
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(sock);
    return "(cannot connect)";
  }
  std::string line = command + "\n";
  [[maybe_unused]] ssize_t written = write(sock, line.data(), line.size());
  std::string reply;
  char c;
  pollfd p{sock, POLLIN, 0};
  while (poll(&p, 1, 3000) > 0 && read(sock, &c, 1) == 1 && c != '\n') reply.push_back(c);
  close(sock);
  return reply;
}

}  // namespace quillon::sim::testing
