/*
 * Tests KT_ACTION, a value that selects one entry of a KT_ACTIONS catalogue plus an optional
 * argument. Its stored form is the entry's code followed by the argument text. SmallCatalogue
 * builds four entries: two without an argument (KT_TYPE) and two with a KT_CODE argument. The
 * fixture's action starts on ACTION_IGNORE. The tests cover selecting by name or index, parsing
 * and rejecting stored forms, and reporting errors and changes through a KT_TABLE_OBJECT's prompt.
 * They also check how a go-to-menu target is shown as the caption of the menu it names within a
 * KT_BASE.
 */
#include "model/kt_action.h"

#include <gtest/gtest.h>

#include "model/value_error.h"
#include "model/values.h"
#include "scripted_prompt.h"
#include "value_outcome.h"

namespace quillon {
namespace {

using testing::ScriptedPrompt;
using testing::TrySetValue;

// A few entries of a catalogue without the default entry: actions without argument, one with a
// two-digit menu number and one with a free number.
std::unique_ptr<KT_ACTIONS> SmallCatalogue() {
  // The name given here is the entry a new action starts on, as
  // StartsWithTheDefaultActionOfItsCatalogue shows.
  auto catalogue = std::make_unique<KT_ACTIONS>("ACTION_IGNORE", true, false);
  catalogue->AddField(std::make_unique<KT_TYPE>(), "ACTION_DISC", "01", "Разорвать соединение");
  catalogue->AddField(std::make_unique<KT_TYPE>(), "ACTION_IGNORE", "02", "Игнорировать событие");
  // The menu argument is exactly two characters, with "02" as its default. The fixed number allows
  // 0 to 20 characters and defaults to empty, as the hint and the stored forms below confirm.
  catalogue->AddField(std::make_unique<KT_CODE>("02", 2, 2, true, false, false, false, false), "ACTION_TO_MENU", "10",
                      "Перейти к другому меню");
  catalogue->AddField(std::make_unique<KT_CODE>("", 0, 20, false, false, false, false, false), "ACTION_XFER_FIXED",
                      "21", "Перевести вызов на фиксированный  номер");
  return catalogue;
}

// The catalogue must be declared before the action. Members are built in declaration order, and
// the action's initializer uses catalogue.get().
class ActionTest : public ::testing::Test {
 protected:
  std::unique_ptr<KT_ACTIONS> catalogue = SmallCatalogue();
  KT_ACTION action{catalogue.get()};
};

TEST_F(ActionTest, StartsWithTheDefaultActionOfItsCatalogue) {
  EXPECT_EQ(action.Catalogue(), catalogue.get());
  EXPECT_EQ(action.GetName(), "ACTION_IGNORE");
  EXPECT_EQ(action.GetDescription(), "Игнорировать событие");
  EXPECT_EQ(action.GetValue(), "02");
  // An action without argument shows "NULL". GetInt is the zero-based index of the selected entry,
  // so ACTION_IGNORE, the second entry, gives 1.
  EXPECT_EQ(action.GetDisplayText(), "NULL");
  EXPECT_EQ(action.Parameter(), nullptr);
  EXPECT_EQ(action.GetInt(), 1);
  EXPECT_EQ(action.GetArgumentHint(), "description");  // an action without argument
  EXPECT_FALSE(action.AcceptKey(U'1', ""));
  EXPECT_FALSE(action.SetText("12"));
}

TEST_F(ActionTest, SelectingAnActionWithAnArgumentGivesAFreshArgumentWithTheTemplatesDefault) {
  // SetName ignores letter case and returns true only when the selection changes. The new argument
  // takes the template default, so the stored form is "10" + "02" = "1002".
  EXPECT_TRUE(action.SetName("action_to_menu"));
  EXPECT_EQ(action.GetName(), "ACTION_TO_MENU");
  ASSERT_NE(action.Parameter(), nullptr);
  EXPECT_EQ(action.GetValue(), "1002");
  EXPECT_EQ(action.GetDisplayText(), "02");
  EXPECT_EQ(action.GetArgumentHint(), "Строка из цифр и специальных комбинаций. Длина строки -  от 2 до 2 символов.");
  // "*" is accepted after "0" as a special combination. A third character after "05" would exceed
  // the two-character length.
  EXPECT_TRUE(action.AcceptKey(U'*', "0"));
  EXPECT_FALSE(action.AcceptKey(U'1', "05"));

  ASSERT_TRUE(action.SetText("07"));
  EXPECT_FALSE(action.SetName("ACTION_TO_MENU"));  // already selected: the argument stays
  EXPECT_FALSE(action.SetName("Action_To_Menu"));
  EXPECT_EQ(action.GetValue(), "1007");
  // Index 3 is ACTION_XFER_FIXED. Its empty default leaves only the code, "21".
  EXPECT_TRUE(action.SetInt(3));
  EXPECT_EQ(action.GetValue(), "21");  // an empty number
  // A name or index outside this catalogue throws ValueError and keeps the current selection.
  EXPECT_THROW(action.SetName("ACTION_DEFAULT"), ValueError);
  EXPECT_THROW(action.SetInt(4), ValueError);
  EXPECT_EQ(action.GetName(), "ACTION_XFER_FIXED");
}

TEST_F(ActionTest, TheStoredFormIsTheCodeFollowedByTheArgument) {
  struct Case {
    std::string text;
    bool accepted;
    std::string error;
    std::string value;  // afterwards, starting from "1005"
  };
  // Trace of "10123": the code "10" selects the menu action, but the argument "123" has 3
  // characters where 2 are required. The length error is reported and "1005" stays.
  const Case cases[] = {
      {"1007", true, "", "1007"},  // same action: only the argument changes
      {"10", true, "", "1002"},    // an empty argument stands for the template's default
      {"01", true, "", "01"},
      {"21123456", true, "", "21123456"},
      {"99", false, "Недопустимый тип действия", "1005"},  // no action has this code
      {"", false, "Недопустимый тип действия", "1005"},
      {"0105", false, "Недопустимый тип действия", "1005"},  // an argument for an action without one
      {"2112a", false, "Недопустимый символ", "1005"},       // a bad argument keeps the old action
      {"10123", false, "Недопустимая длина строки", "1005"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(action.SetValue("1005"));
    // TrySetValue reports whether SetValue accepted the text and, if not, the error message it
    // raised.
    const auto outcome = TrySetValue(action, c.text);
    EXPECT_EQ(outcome.accepted, c.accepted) << c.text;
    EXPECT_EQ(outcome.error, c.error) << c.text;
    EXPECT_EQ(action.GetValue(), c.value) << c.text;
  }
}

// A record inside a table reports a refused value through the table's prompt as "name (caption) :
// error". A later accepted change marks both the record and the table as modified.
TEST_F(ActionTest, TheRecordSetterReportsAnUnknownCodeAndMarksAChangedArgument) {
  ScriptedPrompt prompt;
  KT_TABLE_OBJECT menu("MENU(0)", "меню 0", "500", nullptr);
  menu.SetPrompt(&prompt);
  KT_RECORD& timeout = menu.AddField(std::make_unique<KT_ACTION>(catalogue.get()), "ActionTimeout", "05", "Таймаут");
  EXPECT_FALSE(timeout.SetValue("77"));
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"ActionTimeout (Таймаут) : Недопустимый тип действия"});
  ASSERT_TRUE(timeout.SetValue("1005"));
  // The state is reset first so that the modified state can only come from this second change.
  menu.SetState(KT_TABLE::kStateNotMarked);
  EXPECT_TRUE(timeout.SetValue("1006"));
  EXPECT_TRUE(timeout.Changed());
  EXPECT_EQ(menu.State(), KT_TABLE::kStateModified);
}

TEST_F(ActionTest, TheTargetOfGoToMenuIsTheCaptionOfThatMenu) {
  KT_BASE root("KT_BASE", "База", "58", nullptr);
  auto menus = std::make_unique<KT_TABLE_LIST>("MENUS", "голосовые меню", "5XX", nullptr);
  for (int j = 0; j < 3; ++j) {
    auto menu = std::make_unique<KT_TABLE_OBJECT>("MENU(" + std::to_string(j) + ")", "меню " + std::to_string(j),
                                                  std::to_string(500 + j), nullptr);
    menu->AddField(std::make_unique<KT_STR>(20, j == 2 ? "Ночь" : ""), "Desc", "01", "Описание");
    menu->AddField(std::make_unique<KT_ACTION>(catalogue.get()), "ActionTimeout", "05", "Таймаут");
    menus->AddTable(std::move(menu));
  }
  // The reference is taken before the list moves into root. Moving the unique_ptr passes ownership
  // but leaves the menu at the same address, so the reference stays valid.
  KT_TABLE& menu0 = *menus->RecordAt(0)->ValueAs<KT_TABLE>();
  root.AddTable(std::move(menus));
  auto& inMenu = *menu0.FindRecord("ActionTimeout")->ValueAs<KT_ACTION>();

  struct Case {
    std::string value;
    std::string target;
  };
  // "1002" names menu 2, whose Desc "Ночь" is added after its caption. Menu 1 has an empty Desc
  // and shows its caption only. "1009" and "10**" match no menu and show the argument as typed. A
  // fixed transfer shows its number, and an action without argument shows "NULL".
  const Case cases[] = {
      {"1001", "меню 1"}, {"1002", "меню 2 : Ночь"}, {"1009", "09"},  // no such menu: the number as it stands
      {"10**", "**"},     {"21555", "555"},          {"02", "NULL"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(inMenu.SetValue(c.value));
    EXPECT_EQ(inMenu.GetTargetText(), c.target) << c.value;
  }
  ASSERT_TRUE(action.SetValue("1001"));
  // This action belongs to no database, so no menu can be looked up and the argument is shown as
  // it stands.
  EXPECT_EQ(action.GetTargetText(), "01");  // an action outside any database
}

TEST(ActionCatalogue, ListsEveryRecordUnderItsCaption) {
  auto catalogue = SmallCatalogue();
  // Changing the value's description does not change the list. Each item shows the caption the
  // record was added with.
  catalogue->RecordAt(0)->Value().SetDescription("другое");
  RecordList list;
  catalogue->ListVisibleChildren(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].text, "Разорвать соединение");
  EXPECT_EQ(list[3].record->Code(), "21");
  EXPECT_EQ(catalogue->FindCode("10")->Name(), "ACTION_TO_MENU");
  // FindCode matches whole codes only, so "1" finds neither "01" nor "10".
  EXPECT_EQ(catalogue->FindCode("1"), nullptr);
}

TEST(ActionCatalogue, AnActionWithoutCatalogueSelectsNothingAndRefusesEveryCode) {
  // With no catalogue, nothing is selected, the stored form is empty, and any code throws.
  KT_ACTION orphan(nullptr);
  EXPECT_EQ(orphan.GetValue(), "");
  EXPECT_THROW(orphan.SetValue("02"), ValueError);
}

}  // namespace
}  // namespace quillon
