#include "devicelink/reply_parser.h"

#include <optional>

namespace quillon {
namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The first "#" outside a quoted text; npos while a quote is still open.
std::size_t FindPrompt(std::string_view text) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      quoted = !quoted;
    } else if (text[i] == '#' && !quoted) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Device error numbers are 1..99; anything else would read as success or as one of the program's own
// results (101 "stopped by the user", 103 "no file"), so it is not accepted as a status.
std::optional<int> ParseErrorNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1) return std::nullopt;
  return value;
}

}  // namespace

ParsedReply ParseReply(std::string_view text) {
  ParsedReply reply;
  const std::size_t prompt = FindPrompt(text);
  if (prompt == std::string_view::npos || prompt == 0) return reply;
  for (std::size_t k = prompt; k-- > 0;) {
    const std::string_view tail = text.substr(k, prompt - k);
    if (tail.find("OK") != std::string_view::npos) {
      reply.code = 0;
    } else if (tail.find("ERR") != std::string_view::npos) {
      const std::string_view status = Trim(tail);
      const std::optional<int> number = ParseErrorNumber(status.substr(3));
      if (!number) return reply;
      reply.code = *number;
    } else {
      continue;
    }
    reply.complete = true;
    reply.payload = std::string(Trim(text.substr(0, k)));
    reply.consumed = prompt + 1;
    return reply;
  }
  return reply;
}

}  // namespace quillon
