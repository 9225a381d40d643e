#include "schema/special_combinations.h"

#include <gtest/gtest.h>

namespace quillon::schema {

void PrintTo(const DialToken& token, std::ostream* out) { *out << "[" << token.combination << " | " << token.text << "]"; }

namespace {

TEST(MatchPattern, Cases) {
  struct Case {
    std::string_view pattern;
    std::string_view text;
    bool matches;
    std::string_view matched;
    std::string_view parameter;
  };
  const Case cases[] = {
      {"*50X", "*503", true, "*503", "3"},
      {"*50X", "*50a", false, "", ""},
      {"*8XX", "*8053", true, "*805", "05"},
      {"*8XX", "*80", false, "", ""},       // shorter than the pattern
      {"*95XXX", "*9512", false, "", ""},  // too short
      {"*95XXX", "*95123", true, "*95123", "123"},
      {"**", "**12", true, "**", ""},
      {"*1", "*2", false, "", ""},
      {"*90XX", "*91XX", false, "", ""},
      {"*6", "*6", true, "*6", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + std::string(c.text));
    const auto match = MatchPattern(c.pattern, c.text);
    ASSERT_EQ(match.has_value(), c.matches);
    if (!match) continue;
    EXPECT_EQ(match->matched, c.matched);
    EXPECT_EQ(match->parameter, c.parameter);
  }
}

TEST(ParseDialString, TokenRows) {
  const unsigned transfer = kStarPound | kDialControl | kPutNumber;
  struct Case {
    unsigned groups;
    std::string_view text;
    std::vector<DialToken> rows;
  };
  const Case cases[] = {
      {kDialControl, "12*8053",
       {{"", "12"}, {"*805", "Ждать сигнала готовности 05 секунд"}, {"", "3"}}},
      {kDigitPrefixes, "*503", {{"*503", "Пропустить 3 цифр, X=1..9"}}},
      {kDigitPrefixes, "*50a", {{"", "50"}}},  // no combination: the "*" and the "a" are dropped
      {kDialControl, "12*9", {{"", "12"}, {"", "9"}}},
      {kDialControl, "*9512", {{"", "9512"}}},
      {kNoCombinations, "1*2", {{"", "1"}, {"", "2"}}},
      {transfer, "*0*5*2", {{"*0", "Вставить номер "}, {"", "5"}, {"", "2"}}},
      {kStarPound | kDialControl | kPutLast, "**1*40*9407",
       {{"**", "Вставить *"},
        {"", "1"},
        {"*40", "Вставить последний номер, на который был произведен перевод звонка"},
        {"*9407", "Перейти к меню 07"}}},
      {kDialControl, "*95001", {{"*95001", "Проиграть сообщение 001 из таблицы"}}},
      {kDialControl, "a1", {{"", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ParseDialString(c.text, CombinationsOf(c.groups)), c.rows);
  }
}

TEST(ParseDialString, RowPositionsAndDeletion) {
  const auto rows = ParseDialString("12*8053", CombinationsOf(kDialControl));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(RowStart(rows, 0), 0u);
  EXPECT_EQ(RowStart(rows, 1), 2u);
  EXPECT_EQ(RowStart(rows, 2), 6u);
  EXPECT_EQ(TextWithoutRow(rows, 1), "123");
  // Dropped characters disappear from the text as well.
  EXPECT_EQ(TextWithoutRow(ParseDialString("1x*2", CombinationsOf(kDialControl)), 99), "12");
}

TEST(CombinationSets, GroupsInListOrder) {
  EXPECT_TRUE(CombinationsOf(kNoCombinations).empty());
  const auto star = CombinationsOf(kStarPound);
  ASSERT_EQ(star.size(), 2u);
  EXPECT_EQ(star[0].pattern, "**");
  EXPECT_EQ(star[1].pattern, "*1");
  EXPECT_EQ(CombinationsOf(kStarPound | kDialControl | kPutNumber).size(), 12u);
  EXPECT_EQ(CombinationsOf(kStarPound | kDialControl | kPutLast).size(), 14u);
  EXPECT_EQ(CombinationsOf(0x1f).size(), kCombinations.size());
}

TEST(ParameterRange, PerPattern) {
  struct Case {
    std::string_view pattern;
    bool asks;
    long long min, max;
  };
  const Case cases[] = {
      {"*6", false, 0, 0},     {"*8XX", true, 1, 99},  {"*50X", true, 1, 9},
      {"*94XX", true, 0, 39},  {"*95XXX", true, 0, -1},  // third limit 0: an empty range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern));
    const auto range = ParameterRangeOf(c.pattern, 40, 0);
    ASSERT_EQ(range.has_value(), c.asks);
    if (!range) continue;
    EXPECT_EQ(range->min, c.min);
    EXPECT_EQ(range->max, c.max);
  }
}

TEST(CombinationPiece, PadsTheParameter) {
  EXPECT_EQ(CombinationPiece("*94XX", 7), "*9407");
  EXPECT_EQ(CombinationPiece("*8XX", 5), "*805");
  EXPECT_EQ(CombinationPiece("*95XXX", 12), "*95012");
  EXPECT_EQ(CombinationPiece("*6", 0), "*6");
}

}  // namespace
}  // namespace quillon::schema
