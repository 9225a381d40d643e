/*
 * Writes a timestamped trace of line traffic to a file. Note adds a text line, and Record dumps
 * bytes as hex plus printable text, sixteen per line, stamped with seconds since construction.
 * Each call flushes, and nothing is written until Open succeeds.
 */
#include "traffic_log.h"

#include <algorithm>

namespace quillon::sim {

TrafficLog::~TrafficLog() {
  if (file_) std::fclose(file_);
}

bool TrafficLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void TrafficLog::Note(std::string_view text) {
  if (!file_) return;
  double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  std::fprintf(file_, "%.6f -- %.*s\n", seconds, static_cast<int>(text.size()), text.data());
  std::fflush(file_);
}

void TrafficLog::Record(char direction, std::string_view bytes) {
  if (!file_ || bytes.empty()) return;
  // All lines from one call share this timestamp.
  double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  constexpr std::size_t kPerLine = 16;
  for (std::size_t at = 0; at < bytes.size(); at += kPerLine) {
    std::string_view part = bytes.substr(at, kPerLine);
    std::fprintf(file_, "%.6f %c ", seconds, direction);
    for (std::size_t i = 0; i < kPerLine; ++i) {
      if (i < part.size()) {
        std::fprintf(file_, " %02x", static_cast<unsigned char>(part[i]));
      } else {
        // Pads a short last chunk so the text column aligns; five bytes get eleven three-space
        // blanks.
        std::fputs("   ", file_);
      }
    }
    std::fputs("  |", file_);
    for (char c : part) {
      auto u = static_cast<unsigned char>(c);
      // Control bytes below 32 and DEL print as a dot.
      std::fputc(u >= 32 && u != 127 ? c : '.', file_);
    }
    std::fputs("|\n", file_);
  }
  std::fflush(file_);
}

}  // namespace quillon::sim
