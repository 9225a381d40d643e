/*
 * Checks the single-entry device configuration table and the expansion of %NAME% references in
 * text. ExpandEnvironmentReferences takes a lookup callback, here a lambda over a map, or reads
 * the process environment when none is given. The cases pin down its rules: unset and empty names
 * vanish, a lone percent sign stays, and references inside values expand too. A name already being
 * expanded is left as literal text, and the result never grows past kMaxExpandedLength.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/device_configuration.h"
#include "model/environment_references.h"

namespace quillon {
namespace {

// The table holds exactly one entry. Both the default and a lookup by its id return that same
// object, and any other id gives null.
TEST(DeviceConfigurationTable, HoldsOneUsbConfigurationAndSelectsOnlyKnownIds) {
  ASSERT_EQ(DeviceConfigurations().size(), 1u);
  const DeviceConfiguration& only = DeviceConfigurations()[0];
  EXPECT_EQ(only.Name, "RM723USB/726USB");
  EXPECT_EQ(only.ConfigID, 58);
  EXPECT_EQ(only.LineCount, 6);
  EXPECT_EQ(only.ExtGroupCount, 20);
  EXPECT_EQ(only.ThirdLimit, 0);
  EXPECT_EQ(only.MenuCount, 40);
  EXPECT_EQ(only.MailboxCount, 20);
  EXPECT_EQ(only.FirmwareFilter, "Файл прошивки RM72xUSB|rm72xusbe*.bin");
  EXPECT_TRUE(only.IsUsb());

  // Comparing addresses rather than fields proves that DefaultConfiguration returns the table
  // element itself.
  EXPECT_EQ(&DefaultConfiguration(), &only);
  EXPECT_EQ(FindConfiguration(57), nullptr);
  EXPECT_EQ(FindConfiguration(58), &only);
}

TEST(EnvironmentReferences, ExpandsEveryReferenceOnceAndNeverLoops) {
  const std::map<std::string, std::string> environment{
      {"USERPROFILE", "C:\\Users\\ivan"},
      {"SELF", "x%SELF%y"},
      {"PING", "<%PONG%>"},
      {"PONG", "(%PING%)"},
      {"DOUBLE", "%DOUBLE%%DOUBLE%"},
      {"INNER", "%USERPROFILE%\\inner"},
  };
  // Absent names give nullopt, which lets the expander tell an unset name from one set to an empty
  // string.
  const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };
  struct Case {
    std::string text, expanded;
  };
  // Trace of "%PING%": PING gives "<%PONG%>", and PONG gives "(%PING%)". PING is still being
  // expanded, so its inner reference stays literal and the result is "<(%PING%)>".
  const Case cases[] = {
      {"%USERPROFILE%\\Local Settings\\Temp", "C:\\Users\\ivan\\Local Settings\\Temp"},
      {"%USERPROFILE%;%USERPROFILE%", "C:\\Users\\ivan;C:\\Users\\ivan"},
      {"no references", "no references"},
      {"a%UNSET%b", "ab"},                    // an unset variable is removed
      {"50% off", "50% off"},                 // a single mark stays
      {"%%x", "x"},                           // the empty name is unset too
      {"%INNER%", "C:\\Users\\ivan\\inner"},  // references inside values are expanded
      {"%SELF%", "x%SELF%y"},                 // refers to itself: expanded once
      {"%PING%", "<(%PING%)>"},               // through another variable
      {"%DOUBLE%!", "%DOUBLE%%DOUBLE%!"},
      {"%SELF% %USERPROFILE%", "x%SELF%y C:\\Users\\ivan"},  // what follows still expands
  };
  // The input text is streamed into the failure message so a failing row can be identified.
  for (const Case& c : cases) EXPECT_EQ(ExpandEnvironmentReferences(c.text, lookup), c.expanded) << c.text;
}

// V0 holds two references to V1, each V1 holds two to V2, and so on, so n levels give 2^n
// references. The result must be cut at the bound, yet still be longer than an eighth of it.
TEST(EnvironmentReferences, GrowthIsBounded) {
  // Each of 40 variables doubles the text: without a bound the result would have 2^40 characters.
  std::map<std::string, std::string> environment;
  for (int i = 0; i < 40; ++i)
    environment["V" + std::to_string(i)] = "%V" + std::to_string(i + 1) + "%%V" + std::to_string(i + 1) + "%";
  const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    return found == environment.end() ? std::nullopt : std::optional(found->second);
  };
  const std::string expanded = ExpandEnvironmentReferences("%V0%", lookup);
  EXPECT_LE(expanded.size(), kMaxExpandedLength);
  EXPECT_GT(expanded.size(), kMaxExpandedLength / 8);
}

TEST(EnvironmentReferences, UsesTheProcessEnvironmentByDefault) {
  ::setenv("QUILLON_TEST_PROFILE", "/home/ivan", 1);
  EXPECT_EQ(ExpandEnvironmentReferences("%QUILLON_TEST_PROFILE%/tmp"), "/home/ivan/tmp");
  ::unsetenv("QUILLON_TEST_PROFILE");
  // Once the variable is removed, its reference expands to nothing, leaving only "/tmp".
  EXPECT_EQ(ExpandEnvironmentReferences("%QUILLON_TEST_PROFILE%/tmp"), "/tmp");
}

}  // namespace
}  // namespace quillon
