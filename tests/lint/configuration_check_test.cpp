// The configuration check on a database with one of each fault, and on clean ones.

#include "schema/configuration_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "lint_fixture.h"
#include "schema/settings_file.h"

namespace quillon::test {
namespace {

using Seen = std::tuple<FindingLevel, std::string, std::string, std::string>;  // level, rule, table, field

// Reduces each finding to (level, rule, table, field) and sorts the result, so a comparison
// ignores both the order of findings and their wording. The message is checked only for being
// non-empty, and the rule is named if that check fails.
std::vector<Seen> Summarise(const std::vector<Finding>& findings) {
  std::vector<Seen> seen;
  for (const Finding& f : findings) {
    EXPECT_FALSE(f.message.empty()) << f.rule;
    seen.emplace_back(f.level, f.rule, f.table, f.field);
  }
  std::sort(seen.begin(), seen.end());
  return seen;
}

// Short names so each row of the expected list below fits on one line.
constexpr FindingLevel E = FindingLevel::Error;
constexpr FindingLevel W = FindingLevel::Warning;

TEST(ConfigurationCheck, ReportsEachFaultOnceWithItsTableAndField) {
  LintFolder folder;
  const auto database = MakeFaultyDatabase(folder.Path() / "faulty.qcf");
  CheckOptions options;
  // With this free space set, MENU(1)'s main.wav, written at 2 s, is reported as
  // voice-file-too-long. MENU(2)'s 0.25 s night.wav is not reported; the header gives the figure
  // as one second of speech.
  options.deviceFreeBytes = kFaultyDeviceFreeBytes;
  // Seventeen rows, one per planted fault: 10 errors and 7 warnings. Comparing whole sorted
  // vectors fails on a missing finding, an extra one, or one reported twice, since a repeat adds a
  // second equal tuple.
  std::vector<Seen> expected{
      {W, "timetable-unused", "TIMETABLE(2)", "DayMenu"},
      {W, "entry-menu-empty", "TIMETABLE(1)", "HolidayMenu[0]"},
      {E, "operator-missing", "TIMETABLE(1)", "NightOperNum"},
      {W, "workday-inverted", "TIMETABLE(1)", "DayStart[3]"},
      {E, "menu-target-missing", "MENU(1)", "ActionDTMF[2]"},
      {E, "menu-target-empty", "MENU(1)", "ActionDTMF[3]"},
      {E, "number-not-permitted", "MENU(1)", "ActionDTMF[5]"},
      {E, "mailbox-missing", "MENU(1)", "ActionDTMF[7]"},
      {E, "number-missing", "MENU(1)", "ActionDTMF[8]"},
      {W, "voice-file-too-long", "MENU(1)", "Message"},
      {E, "voice-file-refused", "MENU(3)", "Message"},
      {W, "menu-unreachable", "MENU(4)", "Desc"},
      {W, "menu-without-greeting", "MENU(5)", "Message"},
      {E, "mailbox-owner-duplicate", "MAILBOX(1)", "OwnerNum"},
      {W, "mailbox-default-password", "MAILBOX(2)", "Pwd"},
      {E, "forward-number-missing", "MAILBOX(3)", "CallFwdNum"},
      {E, "voice-file-missing", "SUBST", "MsgBeforeXfer"},
  };
  // Summarise sorts its output, so the expected rows must be sorted the same way before comparing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Summarise(CheckConfiguration(*database, options)), expected);

  // Without a connected device the length of a voice file cannot be judged.
  std::vector<Seen> offline = expected;
  // Only the one rule that needs the device's free space drops out; the other sixteen rows must
  // still appear unchanged.
  std::erase_if(offline, [](const Seen& s) { return std::get<1>(s) == "voice-file-too-long"; });
  EXPECT_EQ(Summarise(CheckConfiguration(*database)), offline);
}

// Pins only the ends of the list and one message: the first finding belongs to TIMETABLE(1), the
// last to SUBST, and one wording is compared in full.
TEST(ConfigurationCheck, FindingsComeInTreeOrderWithRussianMessages) {
  LintFolder folder;
  const auto database = MakeFaultyDatabase(folder.Path() / "faulty.qcf");
  const std::vector<Finding> findings = CheckConfiguration(*database);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.front().table, "TIMETABLE(1)");
  EXPECT_EQ(findings.back().table, "SUBST");
  const auto missing =
      std::find_if(findings.begin(), findings.end(), [](const Finding& f) { return f.rule == "menu-target-missing"; });
  ASSERT_NE(missing, findings.end());
  // MENU(1)'s key 2 is the planted menu-target-missing fault. The message names the key and this
  // configuration's menu range, 0–39, so changing either the wording or the range breaks this
  // line.
  EXPECT_EQ(missing->message, "Клавиша «2»: переход к меню, которого нет (меню этой конфигурации: 0–39)");
}

TEST(ConfigurationCheck, FreshDatabaseHasNoFindings) {
  LintFolder folder;
  const auto database = AssembleDatabase(folder.Path() / "fresh.qcf", DefaultConfiguration());
  CheckOptions options;
  // Even with zero free space reported for the device, the default configuration yields no finding
  // at all.
  options.deviceFreeBytes = 0;
  EXPECT_TRUE(CheckConfiguration(*database, options).empty());
}

TEST(ConfigurationCheck, WellMadeConfigurationHasNoFindings) {
  LintFolder folder;
  auto database = MakeFlowDatabase(folder.Path() / "flow.qcf");
  // The fixture keeps one configured menu nothing reaches; reach it (a menu without a greeting that
  // asks for nothing) and nothing is left to report.
  ASSERT_TRUE(database->FindTable("MENU(2)")->FindRecord("ActionDTMF[9]")->SetValue("1004"));
  ASSERT_TRUE(database->FindTable("MENU(4)")->FindRecord("ActionDTMF[1]")->SetValue("02"));
  ASSERT_TRUE(database->FindTable("MENU(4)")->FindRecord("ActionTO")->SetValue("01"));
  const std::vector<Finding> findings = CheckConfiguration(*database);
  // gtest evaluates the streamed message only when the expectation fails, so findings.front() is
  // read only when the list is non-empty.
  EXPECT_TRUE(findings.empty()) << findings.front().rule << " " << findings.front().table << " "
                                << findings.front().message;
}

// Cases each rule must leave alone, one field away from a fault.
TEST(ConfigurationCheck, NearMissesAreNotFindings) {
  // Each case pairs a name with the fields to set on a fresh default database. Every case must
  // yield no finding at all, not merely no finding of the rule it sits next to.
  const std::vector<std::pair<std::string, FieldValues>> cases{
      {"a dial string jumping to a configured menu",
       {{"MENU(0)", "ActionTO", "50*9401"}, {"MENU(1)", "ActionTO", "01"}}},
      {"a group given as one number", {{"EXTTABLE", "ExtTable[3]", "5"}, {"MENU(0)", "ActionTO", "215"}}},
      {"the first and last numbers of a range",
       {{"EXTTABLE", "ExtTable[0]", "200-299"}, {"MENU(0)", "ActionTO", "21200"}, {"MENU(0)", "ActionFAX", "21299"}}},
      {"a workday that ends when it starts",
       {{"TIMETABLE(1)", "DayStart[1]", "0900"}, {"TIMETABLE(1)", "DayEnd[1]", "0900"}}},
      {"separate timetables each in use",
       {{"SYSPARAM", "SeparateTimetables", "1"}, {"TIMETABLE(4)", "DayNRings", "3"}}},
      {"a mailbox with its own password", {{"MAILBOX(5)", "OwnerNum", "230"}, {"MAILBOX(5)", "Pwd", "9182"}}},
      {"forwarding to a mailbox needs no number",
       {{"MAILBOX(6)", "OwnerNum", "240"}, {"MAILBOX(6)", "Pwd", "5151"}, {"MAILBOX(6)", "CallFwdMode", "2"}}},
      {"a free mailbox is not in use", {{"MAILBOX(7)", "CallFwdMode", "1"}}},
      {"an operator for the transferring menu's period",
       {{"TIMETABLE(1)", "DayOperNum", "200"},
        {"TIMETABLE(1)", "NightOperNum", "201"},
        {"TIMETABLE(1)", "DayOffOperNum", "202"},
        {"MENU(0)", "Message", "-"},
        {"MENU(0)", "ActionTO", "04"}}},
  };
  // Each case gets its own folder and database, so values from one case never reach the next.
  for (const auto& [name, values] : cases) {
    LintFolder folder;
    const auto database = DatabaseWith(folder.Path() / "case.qcf", values);
    const std::vector<Finding> findings = CheckConfiguration(*database);
    EXPECT_TRUE(findings.empty()) << name << ": " << (findings.empty() ? "" : findings.front().rule);
  }
}

TEST(ConfigurationCheck, NumberOutsideARangeOfAnotherLength) {
  LintFolder folder;
  const auto database = DatabaseWith(
      folder.Path() / "case.qcf",
      {{"EXTTABLE", "ExtTable[0]", "200-299"}, {"MENU(0)", "ActionTO", "212"}, {"MENU(0)", "ActionFAX", "212000"}});
  const std::vector<Finding> findings = CheckConfiguration(*database);
  // Exactly two findings, both number-not-permitted, and nothing else: neither action value here
  // is accepted by the 200-299 range.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].rule, "number-not-permitted");
  EXPECT_EQ(findings[1].rule, "number-not-permitted");
}

}  // namespace
}  // namespace quillon::test
