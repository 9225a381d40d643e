/*
 * Checks the dial-string helpers of the combination editor: splitting a string into rows, finding
 * a row's start or dropping a row, the parameter range a pattern asks for, and filling a pattern's
 * X places with a parameter.
 */
#include "schema/special_combinations.h"

#include <gtest/gtest.h>

namespace quillon::schema {
namespace {

TEST(CombinationEditor, RowPositionsAndDeletion) {
  const KT_SPEC dialControl(false, true, false, false, false);
  const auto rows = SplitDialString(dialControl, "12*8053");
  ASSERT_EQ(rows.size(), 3u);
  // The split of "12*8053" gives rows "12", "*805" and "3", so they start at 0, 2 and 6, and
  // dropping row 1 joins "12" and "3".
  EXPECT_EQ(RowStart(rows, 0), 0u);
  EXPECT_EQ(RowStart(rows, 1), 2u);
  EXPECT_EQ(RowStart(rows, 2), 6u);
  EXPECT_EQ(TextWithoutRow(rows, 1), "123");
  EXPECT_EQ(TextWithoutRow(rows, 0), "*8053");
  // Characters the view dropped disappear from the text as well.
  EXPECT_EQ(TextWithoutRow(SplitDialString(dialControl, "1x*2"), 99), "12");
}

TEST(CombinationEditor, ParameterRangePerPattern) {
  struct Case {
    std::string_view pattern;
    bool asks;
    long long min, max;
  };
  const Case cases[] = {
      {"*6", false, 0, 0},     {"**", false, 0, 0},    {"*8XX", true, 1, 99},
      {"*50X", true, 1, 9},    {"*94XX", true, 0, 39},  // menus of the configuration
      {"*95XXX", true, 0, -1},                          // third limit 0: an empty range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern));
    // Every pattern gets the same limits, 40 and 0; the upper bound 39 of *94XX sits one below the
    // 40.
    const auto range = ParameterRangeOf(c.pattern, 40, 0);
    ASSERT_EQ(range.has_value(), c.asks);
    if (!range) continue;
    EXPECT_EQ(range->min, c.min);
    EXPECT_EQ(range->max, c.max);
  }
}

TEST(CombinationEditor, PieceIsThePatternWithThePaddedParameter) {
  struct Case {
    std::string_view pattern;
    long long parameter;
    std::string_view piece;
  };
  const Case cases[] = {
      {"*94XX", 7, "*9407"}, {"*8XX", 5, "*805"}, {"*95XXX", 12, "*95012"}, {"*6", 0, "*6"}, {"*50X", 3, "*503"},
  };
  // Each X takes one digit of the zero-padded parameter: 7 in *94XX gives *9407 and 12 in *95XXX
  // gives *95012, while a pattern without X stays as it is.
  for (const Case& c : cases) EXPECT_EQ(CombinationPiece(c.pattern, c.parameter), c.piece);
}

}  // namespace
}  // namespace quillon::schema
