/*
 * Cuts the device's diagnostics stream into brace-delimited messages, reads each into kind, line,
 * port, time and text, decides whether the filter shows it, and formats a saved-log row. Callers
 * Append each arrival, then call Next until it returns nothing. ParseLogMessage's line field
 * drives both the port text and LogMessageShown.
 */
#include "devicelink/log_message_parser.h"

#include <algorithm>
#include <charconv>

#include "devicelink/device_text.h"
#include "model/text.h"

namespace quillon {
namespace {

constexpr std::size_t kTimeLength = 17;
constexpr const char* kUnknown = "???";

const char* KindText(char kind) {
  switch (kind) {
    case 'C':
      return "<<<";
    case 'E':
      return ">>>";
    case 'I':
      return "INF";
    default:
      return nullptr;
  }
}

// The whole text as a decimal integer, or kSystemLine.
int LineNumber(std::string_view text) {
  // from_chars rejects a leading "+", so it is skipped first: "+3" gives 3, while "", "3a" or a
  // value overflowing int gives kSystemLine.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return kSystemLine;
  return value;
}

}  // namespace

void LogStreamSplitter::Append(std::string_view bytes) {
  buffer_ += bytes;
  // Trimmed only past kMaxPending with no "}" anywhere: kept from the last "{" on when that tail
  // is within the limit, else dropped whole.
  if (buffer_.size() > kMaxPending && buffer_.find('}') == std::string::npos) {
    const std::size_t open = buffer_.rfind('{');
    if (open == std::string::npos || buffer_.size() - open > kMaxPending) {
      buffer_.clear();
    } else {
      buffer_.erase(0, open);
    }
  }
}

std::optional<std::string> LogStreamSplitter::Next() {
  for (;;) {
    const std::size_t close = buffer_.find('}');
    if (close == std::string::npos) return std::nullopt;
    const std::size_t open = buffer_.find('{');
    // Otherwise the "}" comes first and the erase keeps a later "{": "a}b{c}" drops "a}b", then
    // the next pass returns "c".
    if (open != std::string::npos && open < close) {
      std::string message = buffer_.substr(open + 1, close - open - 1);
      buffer_.erase(0, close + 1);
      return message;
    }
    // A "}" without its "{": the text up to the next message (or through the "}") is noise.
    buffer_.erase(0, open != std::string::npos ? open : close + 1);
  }
}

LogMessage ParseLogMessage(std::string_view deviceText) {
  LogMessage message;
  const char* kind = deviceText.empty() ? nullptr : KindText(deviceText.front());
  if (!kind) {
    message.port = message.kind = message.time = kUnknown;
    message.text = Cp1251ToUtf8(deviceText);
    return message;
  }
  message.kind = kind;
  // Skips the kind letter and one more character; the min keeps substr in range, so a one-byte
  // text leaves rest empty.
  std::string_view rest = deviceText.substr(std::min<std::size_t>(2, deviceText.size()));
  if (const std::size_t blank = rest.find(' '); blank != std::string_view::npos) {
    message.line = LineNumber(rest.substr(0, blank));
    if (message.line < 0) message.line = kSystemLine;
    rest.remove_prefix(blank + 1);
  }
  message.port = message.line < 0 ? "*" : std::to_string(static_cast<long long>(message.line) + 1);
  const std::size_t timeLength = std::min(kTimeLength, rest.size());
  message.time = Cp1251ToUtf8(rest.substr(0, timeLength));
  message.text = Cp1251ToUtf8(rest.substr(timeLength));
  return message;
}

bool LogMessageShown(const LogMessage& message, bool systemChecked, const std::vector<bool>& portChecked) {
  if (message.line < 0) return systemChecked;
  const auto line = static_cast<std::size_t>(message.line);
  return line >= portChecked.size() || portChecked[line];
}

std::string FormatLogFileLine(const std::string& port, const std::string& kind, const std::string& time,
                              const std::string& text) {
  // Converted to the device code page after joining, so the separators and CRLF stay ASCII.
  return ToDeviceText(port + " | " + kind + " | " + time + "  | " + text) + "\r\n";
}

}  // namespace quillon
