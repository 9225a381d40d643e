/*
 * Implements EventPump waits on the Qt loop. WaitUntil checks the predicate, arms a precise
 * single-shot timer for the remaining time, then blocks in processEvents until an event or the
 * timer wakes it, rechecking the predicate after each wake. Wake posts an empty queued call to
 * waker_ so that a sleeping wait returns to check.
 */
#include "platform/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace quillon {

QtEventPump::QtEventPump() = default;
QtEventPump::~QtEventPump() = default;

void QtEventPump::ProcessPendingEvents() {
  QCoreApplication::processEvents();
}

bool QtEventPump::WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
  using std::chrono::steady_clock;
  if (done()) return true;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  bool expired = false;
  QObject::connect(&timer, &QTimer::timeout, [&expired] { expired = true; });
  // time_point::max() means no deadline: no timer is started and only done() ends the wait.
  const bool limited = deadline != steady_clock::time_point::max();
  if (limited) {
    // Rounding up keeps the timer from firing before the deadline, and the cap keeps the count
    // within int; for example 2.3 ms left becomes 3 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Now());
    if (left.count() <= 0) return done();
    timer.start(static_cast<int>(std::min<long long>(left.count(), 0x7FFFFFFF)));
  }
  while (!done()) {
    if (expired || (limited && Now() >= deadline)) return done();
    // The one-argument form blocks until an event arrives; the two-argument form would spin.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // A timer may fire a little early; the deadline decides.
    if (expired && limited && Now() < deadline) {
      expired = false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Now());
      timer.start(static_cast<int>(std::max<long long>(left.count(), 1)));
    }
  }
  return true;
}

void QtEventPump::Wake() {
  QMetaObject::invokeMethod(
      &waker_, [] {}, Qt::QueuedConnection);
}

}  // namespace quillon
