/*
 * Provides character-level text edits and strict integer parsing for the value types.
 */
#include "model/value_text.h"

#include <charconv>

#include "model/text.h"

namespace quillon {

std::string InsertChars(std::string_view text, std::size_t position, std::string_view piece) {
  std::u32string chars = DecodeUtf8(text);
  // Positions count code points; "1234" with position 2 and ":" gives "12:34", and position 9
  // appends.
  if (position > chars.size()) position = chars.size();
  chars.insert(position, DecodeUtf8(piece));
  return EncodeUtf8(chars);
}

std::string RemoveChar(std::string_view text, char ch) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != ch) result += c;
  }
  return result;
}

bool IsStorableChar(char32_t ch) {
  // Below 0x20 excludes tab, CR and LF along with the other controls; 0x7F is DEL.
  return ch >= 0x20 && ch != 0x7F && IsCp1251Char(ch);
}

std::optional<long long> ParseInteger(std::string_view text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars takes a leading '-' but not '+', so '+' is skipped here by hand; "+42" gives
  // 42 and "+-5" is refused.
  if (first != last && *first == '+') {
    ++first;  // a leading plus is a number too, but not a plus followed by a minus
    if (first != last && *first == '-') return std::nullopt;
  }
  long long result = 0;
  const auto [end, error] = std::from_chars(first, last, result);
  // Empty text, a bare sign, trailing characters and out-of-range values all yield nothing.
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return result;
}

std::string NotAnIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' не является допустимым целым числом";
}

}  // namespace quillon
