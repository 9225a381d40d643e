/*
 * Keeps one progress line on stderr for a device run. ForStderr picks the mode: Live draws in
 * place, Lines writes progress notes as plain lines, and Quiet writes neither. SetEntry and
 * SetStatus record the current entry and file and redraw. Render turns that state into a 20-cell
 * bar, an entry counter, and the file's bytes, rate and time left. Draw, Clear and PrintLine write
 * through write_ and track whether a line is on screen, so a message can pass under the line and
 * Finish can remove it.
 */
#include "app/cli/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace quillon::cli {
namespace {

constexpr int kBarWidth = 20;
// A redraw at most this often; changes of entry and file are drawn at once.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// SetStatus parses a status only when its text begins with this prefix.
constexpr const char* kFilePrefix = "Файл: ";

// Cuts UTF-8 text to at most width characters.
std::string FitWidth(const std::string& text, int width) {
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted, so the cut lands before the lead byte of the
    // character past width. For example, width 2 cuts "Фай" at byte 4.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++characters > width) return text.substr(0, i);
  }
  return text;
}

std::string Duration(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

}  // namespace

// Exact count below 1024; otherwise one decimal in КБ or МБ (dividing by 1024), with the point
// replaced by a comma. For example, 12800 gives "12,5 КБ".
std::string FormatBytes(std::uint64_t bytes) {
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%llu Б", static_cast<unsigned long long>(bytes));
  } else if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f КБ", static_cast<double>(bytes) / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f МБ", static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  std::string result = text;
  std::replace(result.begin(), result.end(), '.', ',');
  return result;
}

// The width never drops below 20, so the columns_ - 1 passed to FitWidth stays positive.
ProgressLine::ProgressLine(Mode mode, std::function<void(const std::string&)> write, int columns)
    : mode_(mode), write_(std::move(write)), columns_(std::max(columns, 20)) {}

// quiet wins over the terminal test. The width comes from TIOCGWINSZ, falling back to 80 when the
// call fails or reports 0 columns.
ProgressLine ProgressLine::ForStderr(bool quiet) {
  auto write = [](const std::string& bytes) {
    std::cerr << bytes;
    std::cerr.flush();
  };
  if (quiet) return ProgressLine(Mode::Quiet, write);
  if (!::isatty(STDERR_FILENO)) return ProgressLine(Mode::Lines, write);
  winsize size{};
  const int columns = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
  return ProgressLine(Mode::Live, write, columns);
}

// A new entry drops the previous file: the name is cleared and the percent set to -1, so Render
// shows only the bar and the entry until the next file status. The redraw is not throttled.
void ProgressLine::SetEntry(int index, int count, const std::string& name) {
  entryIndex_ = index;
  entryCount_ = count;
  entryName_ = name;
  fileName_.clear();
  filePercent_ = -1;
  Draw();
}

// status_ is always kept. Parsing splits "Файл: NAME: WHAT" at the last ": ". "N байт" starts a
// file with a known total, "?" starts one with an unknown total, "P%" updates the percent, and
// anything else marks the file as 100%.
void ProgressLine::SetStatus(const std::string& text, Clock::time_point now) {
  status_ = text;
  if (text.rfind(kFilePrefix, 0) != 0) return;
  const std::size_t split = text.rfind(": ");
  // A split before the end of the prefix is the prefix's own ": ", which means the text has no
  // separate WHAT part.
  if (split == std::string::npos || split < std::string(kFilePrefix).size()) return;
  const std::string name = text.substr(std::string(kFilePrefix).size(), split - std::string(kFilePrefix).size());
  const std::string what = text.substr(split + 2);
  const std::string bytesSuffix = " байт";
  if (what.size() > bytesSuffix.size() &&
      what.compare(what.size() - bytesSuffix.size(), bytesSuffix.size(), bytesSuffix) == 0) {
    fileName_ = name;
    // strtoull reads the leading digits, so "48000 байт" gives 48000.
    fileTotal_ = std::strtoull(what.c_str(), nullptr, 10);
    filePercent_ = 0;
    fileStart_ = now;
    Draw(now);
  } else if (what == "?") {
    fileName_ = name;
    fileTotal_ = 0;
    filePercent_ = 0;
    fileStart_ = now;
    Draw(now);
  } else if (!what.empty() && what.back() == '%') {
    // A percent for a different name restarts the clock, so the rate is measured from this file's
    // start.
    if (fileName_ != name) {
      fileName_ = name;
      fileStart_ = now;
    }
    SetFilePercent(std::atoi(what.c_str()), now);
  } else {
    filePercent_ = 100;
    Draw(now);
  }
}

// The value is clamped to 0..100 and stored in every mode, but drawn only when Live and changed.
// Redraws come at most once per kRedrawInterval, except that 100 is always drawn so the finished
// state is never skipped.
void ProgressLine::SetFilePercent(int percent, Clock::time_point now) {
  const int previous = filePercent_;
  filePercent_ = std::clamp(percent, 0, 100);
  if (mode_ != Mode::Live || filePercent_ == previous) return;
  if (drawn_ && now - lastDraw_ < kRedrawInterval && filePercent_ != 100) return;
  Draw(now);
}

void ProgressLine::Note(const std::string& text) {
  if (mode_ == Mode::Lines) write_(text + "\n");
}

// Clearing first keeps the message from mixing with the bar; the line is redrawn only if it was on
// screen before.
void ProgressLine::PrintLine(const std::string& text) {
  const bool wasDrawn = drawn_;
  Clear();
  write_(text + "\n");
  if (wasDrawn) Draw();
}

void ProgressLine::Finish() {
  Clear();
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  // A carriage return followed by the ANSI erase-to-end-of-line sequence.
  write_("\r\x1b[K");
  drawn_ = false;
}

void ProgressLine::Draw(Clock::time_point now) {
  if (mode_ != Mode::Live) return;
  // The text is cut one column short of the terminal width.
  write_("\r" + FitWidth(Render(now), columns_ - 1) + "\x1b[K");
  drawn_ = true;
  lastDraw_ = now;
}

// The fraction done is (entry index + file fraction) / entry count, or just the file fraction
// without entries. For example, index 1 of 4 at 50% gives 0.375, which rounds to 8 of 20 cells and
// shows "2/4".
std::string ProgressLine::Render(Clock::time_point now) const {
  const double file = filePercent_ < 0 ? 0.0 : filePercent_ / 100.0;
  double done = file;
  if (entryCount_ > 0) done = (std::max(entryIndex_, 0) + file) / entryCount_;
  const int filled = std::clamp(static_cast<int>(done * kBarWidth + 0.5), 0, kBarWidth);
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "]";
  if (entryCount_ > 0) {
    line += " " + std::to_string(entryIndex_ + 1) + "/" + std::to_string(entryCount_) + " " + entryName_;
  }
  if (fileName_.empty() || filePercent_ < 0) return line;
  if (entryCount_ > 0) line += " |";
  line += " " + fileName_;
  // With an unknown total, only the percent can be shown.
  if (fileTotal_ == 0) return line + " " + std::to_string(filePercent_) + "%";
  // Bytes sent are derived from the percent. For example, a total of 48000 at 25% gives 12000,
  // shown as "11,7 КБ из 46,9 КБ".
  const std::uint64_t sent = fileTotal_ * static_cast<std::uint64_t>(filePercent_) / 100;
  line += " " + FormatBytes(sent) + " из " + FormatBytes(fileTotal_);
  const double seconds = std::chrono::duration<double>(now - fileStart_).count();
  // Rate and time left wait for half a second and some bytes sent, so neither divides by zero. The
  // time left is the unsent bytes divided by the rate.
  if (seconds >= 0.5 && sent > 0) {
    const double rate = static_cast<double>(sent) / seconds;
    line += ", " + FormatBytes(static_cast<std::uint64_t>(rate)) + "/с";
    if (sent < fileTotal_) line += ", осталось " + Duration(static_cast<double>(fileTotal_ - sent) / rate);
  }
  return line;
}

}  // namespace quillon::cli
