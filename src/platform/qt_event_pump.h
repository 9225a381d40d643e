#pragma once
// Waiting on the Qt event loop: events (data arrived, clicks) run inside the wait, and the thread sleeps
// until an event or a precise single-shot timer at the deadline wakes it. It never polls.

#include <QObject>

#include "devicelink/event_pump.h"

namespace quillon {

class QtEventPump final : public EventPump {
 public:
  QtEventPump();
  ~QtEventPump() override;

  void ProcessPendingEvents() override;
  bool WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) override;
  void Wake() override;

 private:
  QObject waker_;  // target of the posted call that wakes a sleeping wait
};

}  // namespace quillon
