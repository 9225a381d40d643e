#pragma once
// A serial port that records the traffic of another one for support. It is put around the real port
// only when a trace is wanted (the command line), or given a sink only while one is (the desktop
// program, whose session keeps its port for the program's life); without a sink it only forwards.

#include <chrono>
#include <functional>
#include <string>

#include "devicelink/serial_port.h"
#include "devicelink/traffic_trace.h"

namespace quillon {

struct TraceOptions {
  // YModem blocks in hex after their summary.
  bool blockData = false;
  // Where the trace's times come from; the steady clock by default.
  std::function<std::chrono::steady_clock::time_point()> now;
};

class TracingSerialPort final : public SerialPort {
 public:
  using Clock = std::chrono::steady_clock;

  // Neither inner nor sink is owned; both outlive the port (or the sink is replaced first). The service
  // menu's password is masked from the start; the console password when it is written, or earlier
  // through AddSecret.
  TracingSerialPort(SerialPort& inner, TraceSink* sink, TraceOptions options = {});
  ~TracingSerialPort() override;
  TracingSerialPort(const TracingSerialPort&) = delete;
  TracingSerialPort& operator=(const TracingSerialPort&) = delete;

  // Where the following lines go; null records nothing. What the old sink was owed goes to it first.
  void SetSink(TraceSink* sink);

  // A secret in UTF-8 (a password from the settings file) that the trace masks wherever it appears.
  void AddSecret(const std::string& utf8);
  // The first count fields of the device's reply to a read of the object are secrets (its passwords).
  void AddSecretObjectFields(const std::string& objectCode, std::size_t count);

  bool Open(const std::string& devicePath) override;
  void Close() override;
  bool IsOpen() const override { return inner_.IsOpen(); }
  void Write(const std::string& bytes) override;
  void WriteSecret(const std::string& bytes) override;
  std::string ReadAvailable() override;
  void PurgeInput() override;
  void SetDataArrivedHandler(std::function<void()> handler) override;
  std::string LastError() const override { return inner_.LastError(); }
  bool LineLost() const override;

 private:
  long long ElapsedMs() const;
  void Record(TraceDirection direction, const std::string& bytes, bool secret);
  void Note(const std::string& text) const;
  void FlushHeld() const;

  SerialPort& inner_;
  TraceSink* sink_;
  std::function<Clock::time_point()> now_;
  Clock::time_point opened_{};
  // Mutable: a lost line is noted when it is first seen, which may be from a const question.
  mutable TrafficTraceFormatter formatter_;
  mutable bool lossNoted_ = false;
};

}  // namespace quillon
