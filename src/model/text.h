#pragma once
// Text inside the program is UTF-8. These helpers count and compare characters, not bytes, and mark the
// one boundary where text leaves or enters the program: code page 1251 (settings files, device lines,
// device file names, saved logs).

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Decodes UTF-8 into code points. Malformed sequences decode as U+FFFD one byte at a time, so the
// result is never shorter than the number of well-formed characters.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t ch);
bool IsValidUtf8(std::string_view text);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);

// Upper case of Latin and Cyrillic letters (including Ё and the other letters of code page 1251);
// every other character is returned unchanged.
char32_t ToUpperChar(char32_t ch);
std::string ToUpper(std::string_view text);
// Equality ignoring the letter case of Latin and Cyrillic letters.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Code page 1251. Every byte decodes (the undefined 0x98 stays U+0098 so that any file round-trips
// byte for byte). Encoding refuses a text with a character the code page cannot hold or that is not
// well-formed UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
std::optional<std::string> Utf8ToCp1251(std::string_view text);
bool IsCp1251Char(char32_t ch);

}  // namespace quillon
