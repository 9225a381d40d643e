/*
 * Tests KT_TIME, KT_DATE_NOYEAR and KT_DATE. Each stores digits only, and each shows a separated
 * form: hh:mm, dd.mm, or dd.mm with the year as 20yy. CheckSetCases puts each value in a fresh
 * table that has a ScriptedPrompt. It then checks either the stored and displayed forms, or the
 * single message a refusal shows, which is the input in display form followed by the format error.
 * A last test checks, position by position, which keys the time and the day-month value accept
 * while typing.
 */
#include "model/kt_time.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/kt_table.h"
#include "scripted_prompt.h"

namespace quillon {
namespace {

using testing::ScriptedPrompt;

// One input with its expected stored form, or an empty stored form and the message when the input
// is refused.
struct SetCase {
  std::string input;
  std::string stored;          // empty: refused
  std::string shownOrMessage;  // the display form when accepted, the message shown when refused
};

// Sets each case on a fresh value and checks the stored and display forms, or the message shown.
template <typename Value>
void CheckSetCases(const std::vector<SetCase>& cases, const std::string& initialStored) {
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.input);
    ScriptedPrompt prompt;
    KT_TABLE_OBJECT table;  // a refusal goes to the prompt of the value's table
    table.SetPrompt(&prompt);
    // The call depends on Value, so the member template ValueAs needs the template keyword.
    Value& value = *table.AddField(std::make_unique<Value>(), "Value", "1", "значение").template ValueAs<Value>();
    const bool accepted = value.SetValue(c.input);
    EXPECT_EQ(accepted, !c.stored.empty());
    if (accepted) {
      EXPECT_EQ(value.GetValue(), c.stored);
      EXPECT_EQ(value.GetDisplayText(), c.shownOrMessage);
      EXPECT_TRUE(prompt.messages.empty());
    } else {
      // A refused input must leave the type's default in place, passed in as initialStored.
      EXPECT_EQ(value.GetValue(), initialStored);
      EXPECT_EQ(prompt.messages, std::vector<std::string>{c.shownOrMessage});
    }
  }
}

TEST(KtTime, StoresDigitsShowsColonAndReportsBadTimes) {
  const std::string bad = " - Недопустимый формат времени";
  CheckSetCases<KT_TIME>(
      {
          {"0930", "0930", "09:30"},
          {"09:30", "0930", "09:30"},
          {"2359", "2359", "23:59"},
          {"", "0000", "00:00"},  // the default
          {"2460", "", "24:60" + bad},
          {"2560", "", "25:60" + bad},
          {"0960", "", "09:60" + bad},
          {"930", "", "93:0" + bad},
          {"9", "", "9:" + bad},
          {"09:3a", "", "09:3a" + bad},
          {"09.30", "", "09:.30" + bad},
          {"093000", "", "09:3000" + bad},
      },
      "0000");
  // The constructor argument becomes both the value and the default.
  const KT_TIME dayEnd("2359");
  EXPECT_EQ(dayEnd.GetValue(), "2359");
  EXPECT_EQ(dayEnd.DefaultValue(), "2359");
  EXPECT_EQ(dayEnd.GetDisplayText(), "23:59");
  EXPECT_EQ(dayEnd.GetDescription(), "Время в формате hhmm");
  EXPECT_EQ(dayEnd.MinLength(), 4);
  EXPECT_EQ(dayEnd.MaxLength(), 4);
}

TEST(KtDateNoYear, AcceptsEveryDayOfALeapYear) {
  const std::string bad = " - Недопустимый формат даты";
  CheckSetCases<KT_DATE_NOYEAR>(
      {
          {"2902", "2902", "29.02"},
          {"31.12", "3112", "31.12"},
          {"", "0101", "01.01"},
          {"3002", "", "30.02" + bad},
          {"3104", "", "31.04" + bad},
          {"0013", "", "00.13" + bad},
          {"1.2", "", "1.2" + bad},  // would be stored as a broken "1."
          {"ab.cd", "", "ab.cd" + bad},
      },
      "0101");
  EXPECT_EQ(KT_DATE_NOYEAR().GetDescription(), "Дата в формате ddmm");
}

TEST(KtDate, StoresTwoDigitYearAndShowsTheCentury) {
  const std::string bad = " - Недопустимый формат даты";
  CheckSetCases<KT_DATE>(
      {
          {"010125", "010125", "01.01.2025"},
          {"311224", "311224", "31.12.2024"},
          {"29.02.2024", "290224", "29.02.2024"},
          {"", "010101", "01.01.2001"},
          {"290225", "", "29.02.2025" + bad},
          {"321224", "", "32.12.2024" + bad},
          {"31.12.1999", "", "31.12.1999" + bad},  // would come back as 2099
          {"31.12.24", "", "31.12.24" + bad},
      },
      "010101");
  const KT_DATE date;
  EXPECT_EQ(date.GetDisplayText(), "01.01.2001");
  EXPECT_EQ(date.GetDescription(), "Дата в формате ddmmуу");
  EXPECT_EQ(date.MaxLength(), 6);
  // A letter after nine typed characters is accepted, so typing a full date is not filtered by
  // position or length the way time and day-month are.
  EXPECT_TRUE(date.AcceptKey(U'x', "123456789"));
}

TEST(TimeAndDayTyping, EachPositionTakesItsOwnCharacters) {
  const KT_TIME time;
  const KT_DATE_NOYEAR day;
  struct Case {
    const KT_TYPE& value;
    std::string typed;
    std::u32string allowed;
  };
  // Time: hour tens 0 to 2, then 0 to 3 after "2", a colon, minute tens 0 to 5, one more digit,
  // then nothing. Day-month: day tens 0 to 3, then 0 or 1 after "3" and 1 to 9 after "0", a dot,
  // month tens 0 or 1, then 0 to 2 after "1" and 1 to 9 after "0".
  const Case cases[] = {
      {time, "", U"012"},           {time, "1", U"0123456789"}, {time, "2", U"0123"},
      {time, "23", U":"},           {time, "23:", U"012345"},   {time, "23:5", U"0123456789"},
      {time, "23:59", U""},         {day, "", U"0123"},         {day, "3", U"01"},
      {day, "0", U"123456789"},     {day, "2", U"0123456789"},  {day, "31", U"."},
      {day, "31.", U"01"},          {day, "31.1", U"012"},      {day, "31.0", U"123456789"},
      {day, "31.2", U"0123456789"}, {day, "31.12", U""},
  };
  for (const Case& c : cases) {
    // Every listed character is tried at every position, and it must be accepted exactly when it
    // is in the allowed set.
    for (char32_t ch : std::u32string(U"0123456789:.a")) {
      SCOPED_TRACE(c.value.GetDescription() + ": " + c.typed + " + " + std::to_string(ch));
      EXPECT_EQ(c.value.AcceptKey(ch, c.typed), c.allowed.find(ch) != std::u32string::npos);
    }
    // Backspace is accepted at every position, including after a complete value.
    EXPECT_TRUE(c.value.AcceptKey(KT_TYPE::kBackspace, c.typed));
  }
}

}  // namespace
}  // namespace quillon
