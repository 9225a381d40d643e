#include "devicelink/reply_parser.h"

#include <optional>
#include <vector>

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

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Every "#" outside a quoted text, in order; a quote ends at the latest with its line.
std::vector<std::size_t> FindPromptCandidates(std::string_view text) {
  std::vector<std::size_t> found;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      quoted = !quoted;
    } else if (IsLineEnd(text[i])) {
      quoted = false;
    } else if (text[i] == '#' && !quoted) {
      found.push_back(i);
    }
  }
  return found;
}

// The number after "ERR": an integer of up to nine digits, blanks before it allowed. Whether the device
// knows it is the caller's business (a number outside 1..99 is an unknown device error, not a success).
std::optional<int> ParseErrorNumber(std::string_view text) {
  constexpr std::size_t kMaxDigits = 9;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// The reply whose prompt stands at prompt: the last "OK" or "ERR n" in front of it is its status; none
// when there is no status or the number is unreadable.
std::optional<ParsedReply> ReplyBefore(std::string_view text, std::size_t prompt) {
  const std::string_view before = text.substr(0, prompt);
  const std::size_t ok = before.rfind("OK");
  const std::size_t err = before.rfind("ERR");
  ParsedReply reply;
  std::size_t status = 0;
  if (ok != std::string_view::npos && (err == std::string_view::npos || ok > err)) {
    status = ok;
  } else if (err != std::string_view::npos) {
    const std::optional<int> number = ParseErrorNumber(Trim(before.substr(err)).substr(3));
    if (!number) return std::nullopt;
    status = err;
    reply.failed = true;
    reply.code = *number;
  } else {
    return std::nullopt;
  }
  reply.complete = true;
  reply.payload = std::string(Trim(text.substr(0, status)));
  reply.consumed = prompt + 1;
  return reply;
}

}  // namespace

ParsedReply ParseReply(std::string_view text) {
  const std::vector<std::size_t> candidates = FindPromptCandidates(text);
  // A "#" at the very start is what is left of an earlier exchange's prompt: this reply has not begun.
  if (candidates.empty() || candidates.front() == 0) return {};
  // The prompt follows a status; a "#" with none in front of it (a stray apostrophe put it outside a
  // quote) is part of the payload, and the prompt is a later one.
  for (const std::size_t prompt : candidates) {
    if (std::optional<ParsedReply> reply = ReplyBefore(text, prompt)) return *reply;
  }
  return {};
}

}  // namespace quillon
