#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace quillon::test {

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, bool stderrOnTerminal) {
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  if (pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (stderrOnTerminal) {
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    if (openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, &size) != 0) return;
    fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
    fcntl(errPipe[1], F_SETFD, FD_CLOEXEC);
  } else if (pipe2(errPipe, O_CLOEXEC) != 0) {
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  fcntl(outFd_, F_SETFL, O_NONBLOCK);
  fcntl(errFd_, F_SETFL, O_NONBLOCK);
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGTERM);
    if (Finish(3000) == -1 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

void ProgramRun::Collect(int waitMs) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (poll(fds, 2, waitMs) <= 0) return;
  char buffer[4096];
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    std::string& target = i == 0 ? out : err;
    ssize_t n = 0;
    while ((n = read(fds[i].fd, buffer, sizeof buffer)) > 0) target.append(buffer, static_cast<std::size_t>(n));
    // A closed pipe, or a terminal whose last writer is gone (EIO): nothing more will come.
    if (n == 0 || (n < 0 && errno != EAGAIN)) {
      close(fds[i].fd);
      (i == 0 ? outFd_ : errFd_) = -1;
    }
  }
}

bool ProgramRun::Reap() {
  if (reaped_) return true;
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
  reaped_ = true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

bool ProgramRun::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (Reap() && outFd_ < 0 && errFd_ < 0) return condition();
    if (outFd_ < 0 && errFd_ < 0) {
      usleep(20000);
    } else {
      Collect(50);
    }
  }
  return true;
}

void ProgramRun::Interrupt() {
  if (pid_ > 0 && !reaped_) kill(pid_, SIGINT);
}

int ProgramRun::Finish(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const bool ended = Reap();
    if (outFd_ >= 0 || errFd_ >= 0) {
      Collect(ended ? 0 : 50);
      if (ended) {
        // Whatever the program left in the pipes has been read; a terminal may still be held by
        // nobody.
        Collect(0);
        return status_;
      }
    } else if (ended) {
      return status_;
    } else {
      usleep(20000);
    }
  }
  return -1;
}

}  // namespace quillon::test
