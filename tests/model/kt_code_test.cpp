/*
 * Tests KT_CODE, a value that holds a string of digits. The tests cover how its length limits and
 * combination switch shape the description and the allowed keys, and the order in which SetValue
 * checks characters before length. They also cover the key-by-key typing limits, and how
 * AssignFrom copies a template's limits, combinations and form without its current value.
 * TrySetValue wraps SetValue so each case can read whether the text was accepted and the error
 * text it produced. FakeForm stands in for the editor form so that ShowEditor can be checked.
 */
#include "model/kt_code.h"

#include <gtest/gtest.h>

#include "value_outcome.h"

namespace quillon {
namespace {

using testing::TrySetValue;

const std::string kChar = "Недопустимый символ";
const std::string kLength = "Недопустимая длина строки";

// A form that does nothing when hidden and only remembers the address of the last value passed to
// ShowForm.
class FakeForm : public ValueForm {
 public:
  void HideForm() override {}
  void ShowForm(KT_TYPE& value, const std::any&, const std::any&) override { shown = &value; }
  KT_TYPE* shown = nullptr;
};

TEST(KtCode, DescribesItselfByLimitsAndCombinations) {
  // The arguments are the default, the minimum and maximum length, then five switches; only the
  // first switch is on in the special case below, and it is what adds '*' to the allowed
  // characters.
  const KT_CODE plain("", 0, 20, false, false, false, false, false);
  EXPECT_EQ(plain.GetDescription(), "Строка из цифр. Длина строки -  от 0 до 20 символов.");
  // The backspace at the end lets the editing key through, but it is not a character a stored code
  // may hold (see the "1\b" case).
  EXPECT_EQ(plain.AllowedChars(), "0123456789\b");
  const KT_CODE special("1", 1, 4, true, false, false, false, false);
  EXPECT_EQ(special.GetDescription(), "Строка из цифр и специальных комбинаций. Длина строки -  от 1 до 4 символов.");
  EXPECT_EQ(special.AllowedChars(), "0123456789*\b");
  EXPECT_EQ(special.GetValue(), "1");
  EXPECT_EQ(special.DefaultValue(), "1");
}

TEST(KtCode, ValidatesInOrderWithItsMessages) {
  struct Case {
    std::string text;
    bool withCombinations;
    bool accepted;
    std::string error;
  };
  // Every case starts from default "0" with limits 1 to 4, so a refused text must leave "0" in
  // place; "12*" fails only while combinations are off.
  const Case cases[] = {
      {"-", false, true, ""},  // no number, although the minimum is 1
      {"12", false, true, ""},          {"1234", false, true, ""},       {"12-3", false, false, kChar},
      {"--", false, false, kChar},      {"-12345", false, false, kChar},  // the dash is found before the length
      {"12345", false, false, kLength}, {"12*", false, false, kChar},    {"12*", true, true, ""},
      {"*8XX", true, false, kChar},     {"1\b", true, false, kChar},  // backspace is a key, not a character of a code
      {"1а", false, false, kChar},                                    // Cyrillic letter
      {"١٢", false, false, kChar},                                    // digits of another script
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh value per case, so an earlier accepted text cannot hide a refusal.
    KT_CODE code("0", 1, 4, c.withCombinations, false, false, false, false);
    const auto outcome = TrySetValue(code, c.text);
    EXPECT_EQ(outcome.accepted, c.accepted);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(code.GetValue(), c.accepted ? c.text : "0");
  }
}

TEST(KtCode, LengthCountsCharactersAndEmptyMeansDefault) {
  // With minimum and maximum both 2, a single "-" fails on length, while the empty text is not
  // length-checked and brings back the default.
  KT_CODE code("00", 2, 2, false, false, false, false, false);
  EXPECT_EQ(TrySetValue(code, "7").error, kLength);
  EXPECT_EQ(TrySetValue(code, "-").error, kLength);  // shorter than the minimum of two
  ASSERT_TRUE(TrySetValue(code, "42").accepted);
  ASSERT_TRUE(TrySetValue(code, "").accepted);
  EXPECT_EQ(code.GetValue(), "00");
  EXPECT_EQ(code.GetDisplayText(), "00");
}

TEST(KtCode, TypingStopsAtMaximumLength) {
  const KT_CODE plain("", 0, 3, false, false, false, false, false);
  // Two switches are on here, yet '#' is still refused as a key; combinations are typed with '*'
  // and digits only.
  const KT_CODE special("", 0, 3, true, true, false, false, false);
  struct Case {
    const KT_CODE& code;
    char32_t key;
    std::string typed;
    bool accepted;
  };
  // Each case gives the text typed so far; a '*' after "123" is refused, so the maximum of 3
  // limits combinations too, and backspace passes even at the limit.
  const Case cases[] = {
      {plain, U'5', "", true},
      {plain, U'*', "", false},
      {plain, U'-', "1", false},
      {plain, U'a', "1", false},
      {plain, U'5', "123", false},
      {plain, KT_TYPE::kBackspace, "123", true},
      {plain, U'5', "12", true},
      {special, U'*', "12", true},
      {special, U'*', "123", false},
      {special, U'#', "", false},
      {special, KT_TYPE::kBackspace, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " after '" + c.typed + "'");
    EXPECT_EQ(c.code.AcceptKey(c.key, c.typed), c.accepted);
  }
}

TEST(KtCode, ParameterTakesTemplateButNotItsCurrentValue) {
  FakeForm form;
  KT_CODE menuTemplate("02", 2, 2, true, false, false, false, false);
  menuTemplate.SetValueForm(&form);
  ASSERT_TRUE(menuTemplate.SetValue("17"));

  // A default-constructed code has a placeholder description, only backspace as an allowed key, a
  // maximum of 32 and no form.
  KT_CODE parameter;
  EXPECT_EQ(parameter.GetDescription(), "description");
  EXPECT_EQ(parameter.AllowedChars(), "\b");
  EXPECT_EQ(parameter.MaxLength(), 32);
  EXPECT_FALSE(parameter.Spec().HasSpecials());
  EXPECT_EQ(parameter.GetValueForm(), nullptr);

  // The copied value is the template's default "02", not the "17" just set on the template.
  parameter.AssignFrom(menuTemplate);
  EXPECT_EQ(parameter.GetValue(), "02");
  EXPECT_EQ(parameter.DefaultValue(), "02");
  EXPECT_EQ(parameter.MinLength(), 2);
  EXPECT_EQ(parameter.MaxLength(), 2);
  EXPECT_EQ(parameter.AllowedChars(), "0123456789*\b");
  EXPECT_EQ(parameter.GetDescription(), menuTemplate.GetDescription());
  EXPECT_TRUE(parameter.Spec().HasSpecials());
  // Two entries, the star and pound pair that the first switch brings in.
  EXPECT_EQ(parameter.Spec().Count(), 2u);
  EXPECT_EQ(parameter.GetValueForm(), &form);
  // The copied limits apply at once: "123" is longer than the maximum of 2.
  EXPECT_EQ(TrySetValue(parameter, "123").error, kLength);

  // Empty std::any arguments; the form shared from the template must receive the parameter itself.
  parameter.ShowEditor({}, {});
  EXPECT_EQ(form.shown, &parameter);
}

}  // namespace
}  // namespace quillon
