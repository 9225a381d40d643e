/*
 * Starts a test program with fork and execv and keeps its pid, the read end of its stdout pipe
 * and, once reaped, its exit status. FirstLine and ReadAll read that pipe, Wait polls Ended every
 * few milliseconds, and Ended reaps the child without blocking. The destructor sends SIGTERM,
 * waits up to three seconds, then sends SIGKILL and reaps, so a child is not left running after
 * its test.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace quillon::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args, int stdinFd, int stdoutFd,
                           const std::string& workDir, const std::vector<std::string>& env, int stderrFd) {
  int pipeFds[2] = {-1, -1};
  // The pipe is made only when the caller passed no stdout fd; O_CLOEXEC keeps its ends from
  // leaking into other children, and dup2 below gives the program a plain fd 1.
  if (stdoutFd < 0 && pipe2(pipeFds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // A failed chdir or execv ends the child with status 127, since it cannot report back to the
    // test in any other way.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    if (stdinFd >= 0) dup2(stdinFd, 0);
    dup2(stdoutFd >= 0 ? stdoutFd : pipeFds[1], 1);
    if (stderrFd >= 0) dup2(stderrFd, 2);
    for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (stdoutFd < 0) {
    // The parent drops its write end so that reads see end of file once the child and its copies
    // close stdout.
    close(pipeFds[1]);
    out_ = pipeFds[0];
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGTERM);
    if (Wait(3000) == -1 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (out_ >= 0) close(out_);
}

std::string ChildProcess::FirstLine(int timeoutMs) {
  std::string line;
  char c = 0;
  pollfd poller{out_, POLLIN, 0};
  while (poll(&poller, 1, timeoutMs) > 0 && read(out_, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

std::string ChildProcess::ReadAll() {
  std::string all;
  char buffer[4096];
  ssize_t n = 0;
  while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(n));
  return all;
}

int ChildProcess::Wait(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!Ended()) {
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // -1 here means the deadline passed; the child is not killed.
  return status_;
}

bool ChildProcess::Ended() {
  int status = 0;
  // A program that never started has not ended (and waitpid(-1) would reap another child).
  if (!reaped_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return reaped_;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

}  // namespace quillon::test
