/*
 * Tests KT_INT, built from a minimum, a maximum and a default. It checks the description, the
 * range message, and the typing width taken from the number of digits in the maximum. It also
 * covers how SetValue tells out-of-range numbers, refused characters and text that is no integer
 * apart, and how AcceptKey limits typing.
 */
#include "model/kt_int.h"

#include <gtest/gtest.h>

#include "value_outcome.h"

namespace quillon {
namespace {

using testing::TrySetValue;

TEST(KtInt, LimitsShapeDescriptionLengthAndMessage) {
  const KT_INT seconds(0, 60, 5);
  EXPECT_EQ(seconds.GetDescription(), "целое число от 0 до 60");
  EXPECT_EQ(seconds.RangeError(), " - вне диапазона допустимых значений: [0...60]");
  // The width is the digit count of the maximum: 60 gives 2, 9 gives 1, 1000 gives 4, and 0 still
  // gives 1.
  EXPECT_EQ(seconds.MaxLength(), 2);
  EXPECT_EQ(seconds.GetValue(), "5");
  EXPECT_EQ(seconds.GetInt(), 5);
  EXPECT_EQ(KT_INT(1, 9, 1).MaxLength(), 1);
  EXPECT_EQ(KT_INT(0, 1000, 1).MaxLength(), 4);
  EXPECT_EQ(KT_INT(0, 0, 0).MaxLength(), 1);
}

TEST(KtInt, ValidatesNumberRangeThenCharacters) {
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  };
  // "007" is accepted and stored as typed, not normalised; "-1" reaches the range check while "+5"
  // stops at the character check, and an overflowing number gets the same message as "abc".
  const Case cases[] = {
      {"0", ""},
      {"60", ""},
      {"007", ""},
      {"61", "61 - вне диапазона допустимых значений: [0...60]"},
      {"75", "75 - вне диапазона допустимых значений: [0...60]"},
      {"-1", "-1 - вне диапазона допустимых значений: [0...60]"},
      {"+5", "Недопустимый символ"},
      {"abc", "'abc' не является допустимым целым числом"},
      {"1 2", "'1 2' не является допустимым целым числом"},
      {"99999999999999999999", "'99999999999999999999' не является допустимым целым числом"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh value per case with default 30, so any refusal must leave "30".
    KT_INT value(0, 60, 30);
    const auto outcome = TrySetValue(value, c.text);
    EXPECT_EQ(outcome.accepted, c.error.empty());
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(value.GetValue(), c.error.empty() ? c.text : "30");
  }
  KT_INT signedRange(-10, 10, 0);
  EXPECT_EQ(TrySetValue(signedRange, "-5").error, "Недопустимый символ");
  // An empty text resets the value to its default 0.
  ASSERT_TRUE(signedRange.SetValue(""));
  EXPECT_EQ(signedRange.GetValue(), "0");
}

TEST(KtInt, TypingDigitsUpToTheWidthOfTheMaximum) {
  // Range 0 to 60 allows two typed digits, so a third digit after "12" is refused while backspace
  // still passes.
  const KT_INT value(0, 60, 0);
  EXPECT_TRUE(value.AcceptKey(U'6', "1"));
  EXPECT_FALSE(value.AcceptKey(U'-', ""));
  EXPECT_FALSE(value.AcceptKey(U'7', "12"));
  EXPECT_TRUE(value.AcceptKey(KT_TYPE::kBackspace, "12"));
}

}  // namespace
}  // namespace quillon
