/*
 * Checks the text helpers: conversion between the single-byte code page and UTF-8 in both
 * directions, refusal of text that either encoding cannot hold, counting characters rather than
 * bytes, and case-insensitive comparison and upper-casing for Latin and Cyrillic letters.
 */
#include "model/text.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Cp1251, EveryByteRoundTrips) {
  std::string all;
  // All 256 byte values, zero included, so the round trip covers the whole code page; a CharCount
  // of 256 shows that each byte became exactly one character.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1251ToUtf8(all);
  ASSERT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(CharCount(utf8), 256u);
  EXPECT_EQ(Utf8ToCp1251(utf8), all);
}

TEST(Cp1251, KnownCharacters) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"\xA8\xB8", "Ёё"},
      {"\x88\xB9\x96", "€№–"},
      {"\x98", "\xC2\x98"},  // undefined in the code page: kept as U+0098 so files round-trip
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.bytes);
  }
}

TEST(Cp1251, RefusesWhatItCannotHold) {
  EXPECT_FALSE(Utf8ToCp1251("中"));
  EXPECT_FALSE(Utf8ToCp1251("a\xFF"));     // not UTF-8
  EXPECT_FALSE(Utf8ToCp1251("\xD0"));      // truncated sequence
  EXPECT_FALSE(Utf8ToCp1251("\xC0\xAF"));  // overlong
  EXPECT_FALSE(IsCp1251Char(U'😀'));
  EXPECT_TRUE(IsCp1251Char(U'Ж'));
}

TEST(Text, CountsCharactersNotBytes) {
  EXPECT_EQ(CharCount("Выходной"), 8u);
  EXPECT_EQ(CharCount(""), 0u);
  // The bad byte decodes to U+FFFD and decoding goes on, so the b after it is still read and one
  // bad byte costs one character.
  EXPECT_EQ(DecodeUtf8("a\xFF"
                       "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
}

TEST(Text, CaseInsensitiveForLatinAndCyrillic) {
  EXPECT_TRUE(EqualsIgnoreCase("Password[1]", "PASSWORD[1]"));
  EXPECT_TRUE(EqualsIgnoreCase("СodeXferLocal", "сODEXFERLOCAL"));   // Cyrillic С
  EXPECT_FALSE(EqualsIgnoreCase("СodeXferLocal", "CodeXferLocal"));  // Latin C is another letter
  EXPECT_TRUE(EqualsIgnoreCase("ёЖ", "ЁЖ"));
  EXPECT_FALSE(EqualsIgnoreCase("abc", "ab"));
  EXPECT_EQ(ToUpper("Меню(3)"), "МЕНЮ(3)");
}

}  // namespace
}  // namespace quillon
