/*
 * Runs a program with stdin on /dev/null, stdout on a pipe and stderr on a pipe or a
 * pseudo-terminal, and gathers both outputs into out and err while the test waits. The constructor
 * starts the child through ChildProcess and keeps only the non-blocking read ends. WaitFor and
 * Finish loop over Reap and Collect until a condition holds, the child has ended with its streams
 * closed, or a deadline passes. Collect appends whatever is readable and sets a descriptor to -1
 * once its stream has ended, and both loops use that as the sign that no more output will come.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace quillon::test {

// If a pipe or the pseudo-terminal cannot be made, the constructor returns before anything is
// started, so child_ stays null and both descriptors stay -1. WaitFor then sleeps until its
// deadline, and Finish returns -1.
ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, bool stderrOnTerminal) {
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  if (pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (stderrOnTerminal) {
    // A fixed 100-column, 30-row size, so a program that asks its terminal for a width always gets
    // 100.
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    if (openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, &size) != 0) return;
    // openpty does not set close-on-exec, so both ends are marked here to keep them out of
    // programs started later.
    fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
    fcntl(errPipe[1], F_SETFD, FD_CLOEXEC);
  } else if (pipe2(errPipe, O_CLOEXEC) != 0) {
    return;
  }
  // Input is end-of-file, so a program that prompts for input cannot wait on the test.
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  child_ = std::make_unique<ChildProcess>(program, args, devNull, outPipe[1], std::string(), env, errPipe[1]);
  // The parent's copies of the write ends must be closed. Otherwise the read ends never reach
  // end-of-file, or EIO on a terminal, and Collect would never mark a stream as finished.
  close(devNull);
  close(outPipe[1]);
  close(errPipe[1]);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  // Non-blocking reads let Collect drain a descriptor until EAGAIN without stalling the wait
  // loops.
  fcntl(outFd_, F_SETFL, O_NONBLOCK);
  fcntl(errFd_, F_SETFL, O_NONBLOCK);
}

ProgramRun::~ProgramRun() {
  // Nobody reads any more: a program still writing gets a broken pipe rather than a full one.
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
  child_.reset();
}

// Waits up to waitMs for either stream and returns at once on timeout or poll error. Each ready
// stream is then read in 4096-byte chunks until nothing is left.
void ProgramRun::Collect(int waitMs) {
  // poll skips an entry whose descriptor is -1, so a stream that has already finished is simply
  // left out.
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (poll(fds, 2, waitMs) <= 0) return;
  char buffer[4096];
  for (int i = 0; i < 2; ++i) {
    // POLLHUP and POLLERR are accepted as well, because a pipe or terminal whose writer has gone
    // may report only those.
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

// The condition is tested before any waiting, so one that already holds returns true immediately.
bool ProgramRun::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The run counts as over only when the child has ended and both streams are closed. Output
    // still buffered after the exit is read first, and the condition gets one last check on it.
    if (Reap() && outFd_ < 0 && errFd_ < 0) return condition();
    if (outFd_ < 0 && errFd_ < 0) {
      // With both streams closed there is nothing to poll, so the loop sleeps 20 ms between
      // checks.
      usleep(20000);
    } else {
      Collect(50);
    }
  }
  return true;
}

void ProgramRun::Interrupt() {
  if (child_) child_->Signal(SIGINT);
}

// Each pass reaps first. While the child runs, Collect waits up to 50 ms for output. Once it has
// ended, output is read without waiting and the status is returned. If the deadline passes first,
// the result is -1.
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
        return child_->Status();
      }
    } else if (ended) {
      return child_->Status();
    } else {
      usleep(20000);
    }
  }
  return -1;
}

}  // namespace quillon::test
