#pragma once
// The device's view of its serial line: bytes in with a deadline, bytes out. The YModem code and the
// dialogues are written against this so that they do not care about ptys, pacing or faults.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon::sim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Millis = std::chrono::milliseconds;

inline TimePoint After(Millis ms) {
  return Clock::now() + ms;
}

class ByteChannel {
 public:
  virtual ~ByteChannel() = default;
  // The next byte from the program, or nothing when the deadline passed first.
  virtual std::optional<std::uint8_t> ReadByte(TimePoint deadline) = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Discards input until the line has been quiet for `quiet` (what a receiver does before a NAK).
  virtual void DrainInput(Millis quiet) = 0;
  // Faults (drops, corruption) apply only while a transfer runs.
  virtual void SetTransferActive(bool active) = 0;
};

}  // namespace quillon::sim
