#pragma once
// A serial line and an event pump in memory, on a simulated clock: the device's bytes are scheduled at
// simulated times, in chunks of any size, and waits advance the clock instead of sleeping. A test
// scripts the device by reacting to what the program writes.

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devicelink/event_pump.h"
#include "devicelink/serial_port.h"

namespace quillon::test {

class ScriptedLink final : public SerialPort, public EventPump {
 public:
  using Clock = std::chrono::steady_clock;

  // Called after each write with the bytes written; schedule the device's answer from here.
  std::function<void(const std::string&)> onWrite;
  std::vector<std::string> writes;  // every write, in order
  int purges = 0;
  bool waitedForever = false;  // a wait without deadline found nothing scheduled

  // Schedules bytes to arrive delayMs from now, split into pieces of chunk bytes (0: in one piece).
  void Deliver(const std::string& bytes, int delayMs = 0, std::size_t chunk = 0) {
    const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      const std::string piece = bytes.substr(at, step);
      At(delayMs, [this, piece] {
        received_ += piece;
        if (handler_) handler_();
      });
    }
  }
  // Runs action delayMs from now, inside a wait (a click on Stop, for instance).
  void At(int delayMs, std::function<void()> action) {
    events_.emplace(now_ + std::chrono::milliseconds(delayMs), std::move(action));
  }
  void DropScheduled() { events_.clear(); }
  // The line goes away delayMs from now (the adapter is unplugged): the port closes, nothing more
  // arrives, and writes after it are counted apart.
  void LoseLine(int delayMs, std::string reason = "Устройство отключено") {
    At(delayMs, [this, reason = std::move(reason)] {
      lost_ = true;
      open_ = false;
      error_ = reason;
      received_.clear();
      events_.clear();
    });
  }
  int writesAfterLoss = 0;
  long long ElapsedMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - start_).count(); }
  std::string AllWritten() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }

  // SerialPort
  bool Open(const std::string&) override {
    lost_ = false;
    error_.clear();
    return open_ = true;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  void Write(const std::string& bytes) override {
    if (lost_) {
      ++writesAfterLoss;
      return;
    }
    writes.push_back(bytes);
    if (onWrite) onWrite(bytes);
  }
  std::string ReadAvailable() override { return std::exchange(received_, {}); }
  void PurgeInput() override {
    ++purges;
    received_.clear();
  }
  void SetDataArrivedHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
  std::string LastError() const override { return error_; }
  bool LineLost() const override { return lost_; }

  // EventPump
  void ProcessPendingEvents() override { RunDue(now_); }
  bool WaitUntil(const std::function<bool()>& done, Clock::time_point deadline) override {
    for (;;) {
      if (done()) return true;
      if (events_.empty() || events_.begin()->first > deadline) {
        if (deadline == Clock::time_point::max()) {
          waitedForever = true;
          return done();
        }
        now_ = std::max(now_, deadline);
        return done();
      }
      auto next = events_.begin();
      now_ = std::max(now_, next->first);
      std::function<void()> action = std::move(next->second);
      events_.erase(next);
      action();
    }
  }
  void Wake() override {}
  Clock::time_point Now() const override { return now_; }

 private:
  void RunDue(Clock::time_point until) {
    while (!events_.empty() && events_.begin()->first <= until) {
      std::function<void()> action = std::move(events_.begin()->second);
      events_.erase(events_.begin());
      action();
    }
  }

  Clock::time_point start_ = Clock::time_point() + std::chrono::hours(1);
  Clock::time_point now_ = start_;
  std::multimap<Clock::time_point, std::function<void()>> events_;
  std::function<void()> handler_;
  std::string received_;
  std::string error_;
  bool open_ = false;
  bool lost_ = false;
};

}  // namespace quillon::test
