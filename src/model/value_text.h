#pragma once
// Character-based text surgery shared by the value types. Positions and counts are in characters
// (code points), never bytes, and every operation clamps instead of failing, so a malformed or short
// text never throws out of a value's display or storage code.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Inserts piece before the character at index position (0-based); past the end it is appended.
std::string InsertChars(std::string_view text, std::size_t position, std::string_view piece);

// The text without any occurrence of ch.
std::string RemoveChar(std::string_view text, char ch);

// A character that may be part of a stored value: one code page 1251 can hold and that is not a
// control character (a line break would split a settings-file line or a device line).
bool IsStorableChar(char32_t ch);

// Decimal integer with an optional sign, nothing else; nothing when it is not one or does not fit.
std::optional<long long> ParseInteger(std::string_view text);
// What a failed integer conversion reports.
std::string NotAnIntegerMessage(std::string_view text);

}  // namespace quillon
