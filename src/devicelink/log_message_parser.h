#pragma once
// The device's diagnostics stream: messages in braces with text of no meaning between them, how one
// message reads, which messages the filter lets through, and the line format of a saved log.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Cuts the stream into the texts between "{" and "}". Text outside braces is dropped; a message split
// over several arrivals comes out once, when its "}" has arrived.
class LogStreamSplitter {
 public:
  // Text that never closes is not kept for ever: past this size without a "}" only the last "{" on
  // is kept.
  static constexpr std::size_t kMaxPending = 64 * 1024;

  void Append(std::string_view bytes);
  // The next complete message (device bytes, without the braces), or nothing until more arrives.
  std::optional<std::string> Next();
  void Clear() { buffer_.clear(); }
  std::string_view Pending() const { return buffer_; }

 private:
  std::string buffer_;
};

inline constexpr int kSystemLine = -1;

// One message as the log grid shows it (UTF-8).
struct LogMessage {
  int line = kSystemLine;  // 0-based telephone line; kSystemLine for the system and unreadable messages
  std::string port;        // "*" for the system, else line + 1; "???" for a message of unknown kind
  std::string kind;        // "<<<", ">>>", "INF" or "???"
  std::string time;        // the 17-character time stamp
  std::string text;        // the rest, with its leading blank
};

// Reads a message: kind letter, one more character, the line number, a blank, 17 characters of time,
// the text. An unknown kind keeps the whole text as the message.
LogMessage ParseLogMessage(std::string_view deviceText);

// Whether the filter shows a message: system messages with "Системные", line k with box k. A line
// without a box (the device has more lines than the configuration) is shown: nothing can hide it.
bool LogMessageShown(const LogMessage& message, bool systemChecked, const std::vector<bool>& portChecked);

// One row of a saved log in code page 1251, with its line end.
std::string FormatLogFileLine(const std::string& port, const std::string& kind, const std::string& time,
                              const std::string& text);

}  // namespace quillon
