#pragma once
// Waiting without threads and without spinning: every wait for the device lets the user interface run
// (so Stop buttons and the port's data notification are handled) and sleeps until something happens.

#include <chrono>
#include <functional>

namespace quillon {

class EventPump {
 public:
  virtual ~EventPump() = default;

  // Handles pending events once and returns at once.
  virtual void ProcessPendingEvents() = 0;
  // Handles events and blocks until done() is true or the deadline has passed, whichever comes first.
  // done() is checked after each batch of events; it must be cheap. Returns done()'s last answer.
  // Implementations wake on events (data arrived, a click) and on the deadline, never by polling.
  virtual bool WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) = 0;
  // Wakes a WaitUntil so that it checks done() again (for example after a Stop flag was set outside
  // an event).
  virtual void Wake() = 0;
  // The clock deadlines are measured against; tests replace it with a simulated one.
  virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }
};

}  // namespace quillon
