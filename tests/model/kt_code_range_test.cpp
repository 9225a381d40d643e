/*
 * Tests KT_CODE_RANGE. Its value is "-" for no range, a string of 1 to 20 digits, or two digit
 * strings of equal length joined by a dash, where the first is not above the second. SetValue
 * cases check each rule and that a refused text keeps the earlier value "7". AcceptKey cases check
 * where a dash may be typed and how MaxLength follows the typed text.
 */
#include "model/kt_code_range.h"

#include <gtest/gtest.h>

#include "value_outcome.h"

namespace quillon {
namespace {

using testing::TrySetValue;

TEST(KtCodeRange, StartsAsNone) {
  const KT_CODE_RANGE range;
  EXPECT_EQ(range.GetValue(), "-");
  EXPECT_EQ(range.DefaultValue(), "-");
  EXPECT_EQ(range.MinLength(), 1);
  // 41 is the longest full range: 20 digits, a dash and 20 more digits.
  EXPECT_EQ(range.MaxLength(), 41);
  EXPECT_EQ(range.GetDescription(),
            "Строка цифр (от 1 до 20 символов)либо cтрока вида AA..A-BB..B,АА..А, BB..B - строки цифр одинаковой "
            "длины (от 1 до 20).");
}

TEST(KtCodeRange, AcceptsDigitsOrAnOrderedPairOfEqualLength) {
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  };
  const std::string range = "Недопустимый диапазон : ";
  // "10-199" is refused because its halves differ in length. "123-045" has equal lengths but its
  // first half is larger. "12-" and "-12" lack a half, and "1-2-3" has two dashes.
  const Case cases[] = {
      {"100-199", ""},
      {"5-5", ""},
      {"-", ""},
      {"12345678901234567890", ""},
      {"199-100", range + "199-100"},
      {"10-199", range + "10-199"},
      {"123-045", range + "123-045"},
      {"12-", range + "12-"},
      {"-12", range + "-12"},
      {"1-2-3", range + "1-2-3"},
      {"12-1-", range + "12-1-"},
      {"123456789012345678901", "Недопустимая длина строки"},
      // The value is one token of the device line: a blank or a letter would shift the fields after it.
      {"1 2", "Недопустимый символ"},
      {"12a", "Недопустимый символ"},
      {"10-1\n", "Недопустимый символ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KT_CODE_RANGE value;
    ASSERT_TRUE(value.SetValue("7"));
    const auto outcome = TrySetValue(value, c.text);
    EXPECT_EQ(outcome.accepted, c.error.empty());
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(value.GetValue(), c.error.empty() ? c.text : "7");
  }
}

TEST(KtCodeRange, TypingFollowsTheDash) {
  const KT_CODE_RANGE value;
  const std::string twenty(20, '1');
  struct Case {
    std::string typed;
    char32_t key;
    bool accepted;
    int maxLength;
  };
  // Before any dash, up to 20 digits are allowed, and a dash may not come first. After "12-", the
  // second half must match the first's length, so MaxLength becomes 2 + 1 + 2 = 5 and a fifth
  // digit is refused. Backspace is always accepted.
  const Case cases[] = {
      {"", U'1', true, 20},
      {"", U'-', false, 20},
      {"12", U'-', true, 20},
      {"12", U'3', true, 20},
      {"12", U'x', false, 20},
      {twenty, U'1', false, 20},
      {twenty, U'-', true, 20},
      {"12-", U'3', true, 5},
      {"12-", U'-', false, 5},
      {"12-34", U'5', false, 5},
      {"12-34", KT_TYPE::kBackspace, true, 5},
      {"1-", U'9', true, 3},
      {"1-9", U'9', false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " + " + std::to_string(c.key));
    // MaxLength reflects the last AcceptKey call, so it is checked right after each one.
    EXPECT_EQ(value.AcceptKey(c.key, c.typed), c.accepted);
    EXPECT_EQ(value.MaxLength(), c.maxLength);
  }
}

}  // namespace
}  // namespace quillon
