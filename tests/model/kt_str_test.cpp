/*
 * Tests KT_STR, built from a maximum length and a default. The value is stored between single
 * quotes and shown without them; quotes in the input are dropped, and emptying the text does not
 * restore the default. Lengths count characters, not bytes. Line breaks, tabs, CJK characters and
 * bytes that are not valid UTF-8 are refused with the invalid-character message. AcceptKey applies
 * the same limits one key at a time.
 */
#include "model/kt_str.h"

#include <gtest/gtest.h>

#include "value_outcome.h"

namespace quillon {
namespace {

using testing::TrySetValue;

TEST(KtStr, StoresBetweenQuotesAndShowsWithout) {
  KT_STR text(5, "x");
  EXPECT_EQ(text.GetDescription(), "Строка длиной до 5 символов.");
  EXPECT_EQ(text.MaxLength(), 5);
  EXPECT_EQ(text.GetValue(), "'x'");
  struct Case {
    std::string input, stored, shown;
  };
  // Each case gets a fresh value with limit 6; input with or without quotes ends up stored the
  // same way.
  const Case cases[] = {
      {"ab'c", "'abc'", "abc"},
      {"'abc'", "'abc'", "abc"},  // the settings file holds the quoted form
      {"a b", "'a b'", "a b"},
      {"", "''", ""},  // an emptied text stays empty, it does not fall back to the default
      {"Привет", "'Привет'", "Привет"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    KT_STR value(6, "?.??");
    ASSERT_TRUE(value.SetValue(c.input));
    EXPECT_EQ(value.GetValue(), c.stored);
    EXPECT_EQ(value.GetDisplayText(), c.shown);
  }
  EXPECT_EQ(KT_STR(8, "?.?\?.?\?").GetValue(), "'?.?\?.?\?'");  // escaped: no trigraphs
  EXPECT_EQ(KT_STR(31, "").GetValue(), "''");
}

TEST(KtStr, RefusesWhatTheFileOrDeviceCannotCarry) {
  struct Case {
    std::string input;
    std::string error;
  };
  const Case cases[] = {
      {"abcdef", "Недопустимая длина строки"}, {"абвгде", "Недопустимая длина строки"},  // six characters, twelve bytes
      {"ab\ncd", "Недопустимый символ"},       {"ab\tc", "Недопустимый символ"},
      {"中", "Недопустимый символ"},           {"a\xFF", "Недопустимый символ"},  // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // A refusal must leave the quoted default "'keep'" in place.
    KT_STR value(5, "keep");
    const auto outcome = TrySetValue(value, c.input);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(value.GetValue(), "'keep'");
  }
  KT_STR fits(5, "");
  // Five Cyrillic letters fit a limit of 5 even though they take ten bytes.
  EXPECT_TRUE(fits.SetValue("абвгд"));
  // Validate does not strip quotes the way SetValue does; a quote in its input throws ValueError.
  EXPECT_THROW(fits.Validate("a'b"), ValueError);
}

TEST(KtStr, TypingRule) {
  const KT_STR value(5, "");
  struct Case {
    std::string typed;
    char32_t key;
    bool accepted;
  };
  // A quote key is refused even in empty text, and a sixth character is refused whether the text
  // is Latin or Cyrillic; backspace passes at the limit.
  const Case cases[] = {
      {"", U'\'', false},     {"ab", U'Ж', true},     {"ab", U' ', true},
      {"abcd", U'e', true},   {"abcde", U'f', false}, {"abcde", KT_TYPE::kBackspace, true},
      {"абвгд", U'е', false}, {"ab", U'中', false},   {"ab", U'\n', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " + " + std::to_string(c.key));
    EXPECT_EQ(value.AcceptKey(c.key, c.typed), c.accepted);
  }
}

}  // namespace
}  // namespace quillon
