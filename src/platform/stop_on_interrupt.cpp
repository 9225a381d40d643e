/*
 * The signal handler and the notifier share the file-scope pipe. SIGINT writes one byte to its
 * write end; the notifier, on the Qt thread, drains the read end, counts the bytes as interrupts
 * and calls the callback. The destructor restores the previous SIGINT action before closing the
 * pipe.
 */
#include "platform/stop_on_interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace quillon {
namespace {

int pipeFds[2] = {-1, -1};
struct sigaction previousAction {};

void OnInterrupt(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
}

}  // namespace

StopOnInterrupt::StopOnInterrupt(std::function<void()> onInterrupt) : onInterrupt_(std::move(onInterrupt)) {
  // If the pipe cannot be made, no handler is installed and the destructor does nothing.
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char buffer[16];
    while (::read(pipeFds[0], buffer, sizeof buffer) > 0) ++interrupts_;
    if (onInterrupt_) onInterrupt_();
  });
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousAction);
}

StopOnInterrupt::~StopOnInterrupt() {
  if (!notifier_) return;
  sigaction(SIGINT, &previousAction, nullptr);
  notifier_.reset();
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

}  // namespace quillon
