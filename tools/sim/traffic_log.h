#pragma once
// "--log FILE": every byte on the line, both ways, with the time since start. One line per chunk:
//   0.012345 <  20 67 65 74 6f 20 30 20   | geto 0 |
// "<" is what the device received, ">" what it sent; bytes lost or damaged by an injected fault are
// logged as they travelled on after the fault.

#include <cstdio>
#include <string>
#include <string_view>

#include "byte_channel.h"

namespace quillon::sim {

class TrafficLog {
 public:
  TrafficLog() = default;
  ~TrafficLog();
  TrafficLog(const TrafficLog&) = delete;
  TrafficLog& operator=(const TrafficLog&) = delete;

  bool Open(const std::string& path);
  void Received(std::string_view bytes) { Record('<', bytes); }
  void Sent(std::string_view bytes) { Record('>', bytes); }
  void Note(std::string_view text);

 private:
  void Record(char direction, std::string_view bytes);
  std::FILE* file_ = nullptr;
  TimePoint start_ = Clock::now();
};

}  // namespace quillon::sim
