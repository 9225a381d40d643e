/*
 * Tests KT_FILE, a plain file name that starts as "-" and falls back to "-" when emptied. The
 * tests check that path parts, names made only of dots, line breaks and a CJK character are
 * refused with the invalid-character message. A refused name leaves the value unchanged, and the
 * display text always equals the stored value.
 */
#include "model/kt_file.h"

#include <gtest/gtest.h>

#include "value_outcome.h"

namespace quillon {
namespace {

using testing::TrySetValue;

TEST(KtFile, HoldsPlainFileNamesOnly) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // Dots inside a name pass ("a..b.wav"); only whole "." or ".." names and separators of either
  // slash fail.
  const Case cases[] = {
      {"greet.wav", true},
      {"-", true},
      {"a..b.wav", true},
      {"Приветствие 1.wav", true},
      {"../greet.wav", false},
      {"..", false},
      {".", false},
      {"sub/greet.wav", false},
      {"/etc/passwd", false},
      {"..\\greet.wav", false},
      {"c:\\x.wav", false},
      {"a\nb.wav", false},
      {"中.wav", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh value per case, so a refusal must leave the starting "-".
    KT_FILE file;
    const auto outcome = TrySetValue(file, c.text);
    EXPECT_EQ(outcome.accepted, c.accepted);
    EXPECT_EQ(outcome.error, c.accepted ? "" : "Недопустимый символ");
    EXPECT_EQ(file.GetValue(), c.accepted ? c.text : "-");
    EXPECT_EQ(file.GetDisplayText(), file.GetValue());
  }
}

TEST(KtFile, StartsAsNoneAndEmptyMeansNone) {
  KT_FILE file;
  EXPECT_EQ(file.GetValue(), "-");
  EXPECT_EQ(file.GetDescription(), "имя файла");
  ASSERT_TRUE(file.SetValue("x.wav"));
  ASSERT_TRUE(file.SetValue(""));
  EXPECT_EQ(file.GetValue(), "-");
}

}  // namespace
}  // namespace quillon
