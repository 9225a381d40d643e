#include "model/kt_time.h"

#include <gtest/gtest.h>

#include "scripted_prompt.h"

namespace quillon {
namespace {

using testing::ScriptedPrompt;

struct SetCase {
  std::string input;
  std::string stored;   // empty: refused
  std::string message;  // what the refusal shows
};

// Sets each case on a fresh value and checks stored form, display form and the message shown.
template <typename Value>
void CheckSetCases(const std::vector<SetCase>& cases, const std::string& initialStored,
                   std::string (*display)(const std::string&)) {
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.input);
    ScriptedPrompt prompt;
    ScopedPrompt installed(prompt);
    Value value;
    const bool accepted = value.SetValue(c.input);
    EXPECT_EQ(accepted, !c.stored.empty());
    EXPECT_EQ(value.GetValue(), accepted ? c.stored : initialStored);
    EXPECT_EQ(value.GetDisplayText(), display(value.GetValue()));
    if (accepted) {
      EXPECT_TRUE(prompt.messages.empty());
    } else {
      EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message});
    }
  }
}

std::string TimeShown(const std::string& s) {
  return s.substr(0, 2) + ":" + s.substr(2, 2);
}
std::string DayShown(const std::string& s) {
  return s.substr(0, 2) + "." + s.substr(2, 2);
}
std::string DateShown(const std::string& s) {
  return s.substr(0, 2) + "." + s.substr(2, 2) + ".20" + s.substr(4, 2);
}

TEST(KtTime, StoresDigitsShowsColonAndReportsBadTimes) {
  const std::string bad = " - Недопустимый формат времени";
  CheckSetCases<KT_TIME>(
      {
          {"0930", "0930", ""},
          {"09:30", "0930", ""},
          {"2359", "2359", ""},
          {"", "0000", ""},  // the default
          {"2460", "", "24:60" + bad},
          {"2560", "", "25:60" + bad},
          {"0960", "", "09:60" + bad},
          {"930", "", "93:0" + bad},
          {"9", "", "9:" + bad},
          {"09:3a", "", "09:3a" + bad},
          {"09.30", "", "09:.30" + bad},
          {"093000", "", "09:3000" + bad},
      },
      "0000", TimeShown);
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
          {"2902", "2902", ""},
          {"31.12", "3112", ""},
          {"", "0101", ""},
          {"3002", "", "30.02" + bad},
          {"3104", "", "31.04" + bad},
          {"0013", "", "00.13" + bad},
          {"1.2", "", "1.2" + bad},  // would be stored as a broken "1."
          {"ab.cd", "", "ab.cd" + bad},
      },
      "0101", DayShown);
  EXPECT_EQ(KT_DATE_NOYEAR().GetDescription(), "Дата в формате ddmm");
}

TEST(KtDate, StoresTwoDigitYearAndShowsTheCentury) {
  const std::string bad = " - Недопустимый формат даты";
  CheckSetCases<KT_DATE>(
      {
          {"010125", "010125", ""},
          {"311224", "311224", ""},
          {"29.02.2024", "290224", ""},
          {"", "010101", ""},
          {"290225", "", "29.02.2025" + bad},
          {"321224", "", "32.12.2024" + bad},
          {"31.12.1999", "", "31.12.1999" + bad},  // would come back as 2099
          {"31.12.24", "", "31.12.24" + bad},
      },
      "010101", DateShown);
  const KT_DATE date;
  EXPECT_EQ(date.GetDisplayText(), "01.01.2001");
  EXPECT_EQ(date.GetDescription(), "Дата в формате ddmmуу");
  EXPECT_EQ(date.MaxLength(), 6);
  EXPECT_TRUE(date.AcceptKey(U'x', "123456789"));
}

TEST(KtTime, TypingRuleByPosition) {
  const KT_TIME time;
  struct Case {
    std::string typed;
    std::u32string allowed;
  };
  const Case cases[] = {
      {"", U"012"},       {"1", U"0123456789"},    {"2", U"0123"}, {"23", U":"},
      {"23:", U"012345"}, {"23:5", U"0123456789"}, {"23:59", U""},
  };
  for (const Case& c : cases) {
    for (char32_t ch : std::u32string(U"0123456789:.a")) {
      SCOPED_TRACE(c.typed + " + " + std::to_string(ch));
      EXPECT_EQ(time.AcceptKey(ch, c.typed), c.allowed.find(ch) != std::u32string::npos);
    }
    EXPECT_TRUE(time.AcceptKey(KT_TYPE::kBackspace, c.typed));
  }
}

TEST(KtDateNoYear, TypingRuleByPosition) {
  const KT_DATE_NOYEAR day;
  struct Case {
    std::string typed;
    std::u32string allowed;
  };
  const Case cases[] = {
      {"", U"0123"},  {"3", U"01"},     {"0", U"123456789"},    {"2", U"0123456789"}, {"31", U"."},
      {"31.", U"01"}, {"31.1", U"012"}, {"31.0", U"123456789"}, {"31.12", U""},
  };
  for (const Case& c : cases) {
    for (char32_t ch : std::u32string(U"0123456789:.a")) {
      SCOPED_TRACE(c.typed + " + " + std::to_string(ch));
      EXPECT_EQ(day.AcceptKey(ch, c.typed), c.allowed.find(ch) != std::u32string::npos);
    }
    EXPECT_TRUE(day.AcceptKey(KT_TYPE::kBackspace, c.typed));
  }
}

}  // namespace
}  // namespace quillon
