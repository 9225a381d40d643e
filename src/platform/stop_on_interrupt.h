#pragma once
// Ctrl-C as the Stop button of a command-line run: SIGINT only writes a byte into a pipe, and a socket
// notifier turns it into an ordinary event, so the running wait sees the Stop at once.

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace quillon {

class StopOnInterrupt {
 public:
  explicit StopOnInterrupt(std::function<void()> onInterrupt);
  ~StopOnInterrupt();
  StopOnInterrupt(const StopOnInterrupt&) = delete;
  StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

  int Interrupts() const { return interrupts_; }

 private:
  std::function<void()> onInterrupt_;
  std::unique_ptr<QSocketNotifier> notifier_;
  int interrupts_ = 0;
};

}  // namespace quillon
