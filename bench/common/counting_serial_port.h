#pragma once
// What the benchmarks against the simulated device share: a real serial port that counts the bytes
// crossing the line, and the time those bytes alone need on the paced line.

#include <chrono>
#include <functional>
#include <string>

#include "platform/qt_serial_port.h"

namespace quillon::bench {

using Clock = std::chrono::steady_clock;

// The simulator paces its line at 38400 baud; a byte takes 11 bit times on it.
inline constexpr double kLineBytesPerSecond = 38400.0 / 11.0;

// Wall-clock seconds since start.
double Seconds(Clock::time_point start);

// Counts the bytes that cross the line in each direction.
class CountingSerialPort final : public SerialPort {
 public:
  QtSerialPort inner;
  long long sent = 0;
  long long received = 0;

  long long Bytes() const { return sent + received; }

  bool Open(const std::string& path) override { return inner.Open(path); }
  void Close() override { inner.Close(); }
  bool IsOpen() const override { return inner.IsOpen(); }
  void Write(const std::string& bytes) override;
  std::string ReadAvailable() override;
  void PurgeInput() override { inner.PurgeInput(); }
  void SetDataArrivedHandler(std::function<void()> handler) override;
  std::string LastError() const override { return inner.LastError(); }
  bool LineLost() const override { return inner.LineLost(); }
};

}  // namespace quillon::bench
