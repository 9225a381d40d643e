/*
 * Wraps a serial port and tallies the bytes written and read through it, so a benchmark can take
 * the difference of two Bytes() totals and divide it by the line rate.
 */
#include "counting_serial_port.h"

#include <utility>

namespace quillon::bench {

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void CountingSerialPort::Write(const std::string& bytes) {
  sent += static_cast<long long>(bytes.size());
  inner.Write(bytes);
}

std::string CountingSerialPort::ReadAvailable() {
  std::string bytes = inner.ReadAvailable();
  // Counts only what the inner port returned, so an empty read adds nothing.
  received += static_cast<long long>(bytes.size());
  return bytes;
}

void CountingSerialPort::SetDataArrivedHandler(std::function<void()> handler) {
  inner.SetDataArrivedHandler(std::move(handler));
}

}  // namespace quillon::bench
