// The voice-menu page on a whole database: the action rows, the menu lists, the copy from another
// menu and the greeting's voice file.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "editors/page_fixture.h"
#include "editors/player_buttons.h"
#include "editors/ted_menu.h"
#include "editors/tfrm_spec.h"
#include "editors/voice_file_field.h"
#include "model/kt_action.h"

namespace quillon {
namespace {

using testing::FocusOn;
using testing::Type;

// Fixture for the menu page. Page() fetches the page from pages on every call instead of keeping a
// reference.
class MenuPageTest : public testing::PageTest {
 protected:
  Ted_menu& Page() { return pages.Menu(); }
  // Events are processed after switching tabs, so that pending show and focus changes have
  // happened before visibility or focus is checked.
  void ShowTab(int tab) {
    Page().PageControl2->setCurrentIndex(tab);
    QApplication::processEvents();
  }
  // Indexes of the tabs of PageControl2 used by the tests.
  static constexpr int kMainTab = 0;
  static constexpr int kActionsTab = 1;
  static constexpr int kTimersTab = 2;
  static constexpr int kErrorsTab = 3;
  // Picks the action by its name in the row's list, as a click in the drop-down does.
  void ChooseAction(int row, const std::string& name) {
    // The action combo's items are expected to be in catalogue order, so the catalogue index of
    // the name is used as the combo index. An unknown name fails the assertion and returns from
    // this helper only.
    auto* action = Page().rows[std::size_t(row)].record->ValueAs<KT_ACTION>();
    const int index = action->Catalogue()->IndexOf(name);
    ASSERT_GE(index, 0) << name;
    QComboBox* combo = Page().rows[std::size_t(row)].cb_Action;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QApplication::processEvents();
  }
  // In Qt, setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
  // user's pick would emit it.
  static void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QApplication::processEvents();
  }
};

// For each action, the case gives which controls the row shows and the value stored in its record.
// For example, picking ACTION_TO_MENU on row 3 stores "1000" and shows only the menu list. Digit
// fields also take focus when they appear.
TEST_F(MenuPageTest, RowsFollowTheKindOfTheirAction) {
  KT_TABLE& menu = Table("MENU(7)");
  Show(menu);
  ShowTab(kActionsTab);
  struct Case {
    int row;
    const char* action;
    bool digits;
    bool menuList;
    bool special;
    const char* stored;
  } cases[] = {
      {3, "ACTION_TO_MENU", false, true, false, "1000"},  // the first menu, not the catalogue's default
      {3, "ACTION_XFER_FIXED", true, false, false, "21"}, {3, "ACTION_DIAL", true, false, true, "50"},
      {3, "ACTION_REPEAT", false, false, false, "11"},    {0, "ACTION_DIAL", true, false, true, "50"},
      {13, "ACTION_DISC", false, false, false, "01"},
  };
  for (const Case& c : cases) {
    ChooseAction(c.row, c.action);
    const Ted_menu::ActionRow& row = Page().rows[std::size_t(c.row)];
    EXPECT_EQ(row.ed_Digits->isVisible(), c.digits) << c.action;
    EXPECT_EQ(row.ed_Digits->isEnabled(), c.digits) << c.action;
    EXPECT_EQ(row.cb_Menu->isVisible(), c.menuList) << c.action;
    EXPECT_EQ(row.bt_Special->isVisible(), c.special) << c.action;
    EXPECT_EQ(row.record->GetValue(), c.stored) << c.action;
    EXPECT_EQ(row.ed_Digits->hasFocus(), c.digits) << c.action;
  }
  // The combo's tooltip repeats its current text.
  EXPECT_EQ(Page().rows[3].cb_Action->toolTip(), Page().rows[3].cb_Action->currentText());
  EXPECT_EQ(menu.State(), KT_TABLE::kStateModified);
  // The time-out row has no action on a number given by the caller.
  EXPECT_EQ(Page().rows[0].cb_Action->findText(QStringLiteral("Перевести вызов на номер от пользователя")), -1);
  EXPECT_GE(Page().rows[1].cb_Action->findText(QStringLiteral("Перевести вызов на номер от пользователя")), 0);
}

// Picking entry 12 stores "1012". After another menu is shown and this one is shown again, the
// list is back on index 12, and its text is MENU(12)'s description.
TEST_F(MenuPageTest, MenuListStoresTheMenuNumberAndShowsItAgain) {
  KT_TABLE& menu = Table("MENU(7)");
  Show(menu);
  ShowTab(kActionsTab);
  ChooseAction(3, "ACTION_TO_MENU");
  Choose(Page().rows[3].cb_Menu, 12);
  EXPECT_EQ(menu.FindRecord("ActionDTMF[3]")->GetValue(), "1012");

  Show(Table("MENU(1)"));
  EXPECT_FALSE(Page().rows[3].cb_Menu->isVisible());
  Show(menu);
  EXPECT_TRUE(Page().rows[3].cb_Menu->isVisible());
  EXPECT_EQ(Page().rows[3].cb_Menu->currentIndex(), 12);
  EXPECT_EQ(Page().rows[3].cb_Menu->currentText().toStdString(), Table("MENU(12)").GetDescription());
}

// The digits are filtered while typed: "12a*3" keeps "123". On leaving, they are appended to the
// action's stored "21", giving "21123".
TEST_F(MenuPageTest, DigitsAreTypedThroughTheActionAndStoredOnLeaving) {
  KT_TABLE& menu = Table("MENU(2)");
  Show(menu);
  ShowTab(kActionsTab);
  ChooseAction(5, "ACTION_XFER_FIXED");
  QLineEdit* digits = Page().rows[5].ed_Digits;
  Type(digits, QStringLiteral("12a*3"));
  EXPECT_EQ(digits->text(), QStringLiteral("123"));
  FocusOn(Page().rows[6].cb_Action);
  EXPECT_EQ(menu.FindRecord("ActionDTMF[5]")->GetValue(), "21123");
}

// The tab switch moves focus out of the description, which stores it and renames both captions.
TEST_F(MenuPageTest, DescriptionRenamesTheCaptionAndTimersRefuseOutOfRange) {
  KT_TABLE& menu = Table("MENU(3)");
  Show(menu);
  ShowTab(kMainTab);
  FocusOn(Page().me_00);
  Type(Page().me_00, QStringLiteral("Приветствие"));
  ShowTab(kTimersTab);  // the description is stored as the focus leaves it
  FocusOn(Page().timers[1]);
  EXPECT_EQ(Page().stCaption->text(), QStringLiteral("меню 3 : Приветствие"));
  EXPECT_EQ(tree.captions.back(), "меню 3 : Приветствие");

  // A timer of 0 is refused: one message is shown, focus goes back to the timer, and its text
  // returns to "5".
  Page().timers[1]->clear();
  Type(Page().timers[1], QStringLiteral("0"));
  FocusOn(Page().timers[0]);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_TRUE(Page().timers[1]->hasFocus());
  EXPECT_EQ(Page().timers[1]->text(), QStringLiteral("5"));
}

// Each error list holds every configured menu. Picking 39 stores "39" in MenuBusy, and the tooltip
// shows that menu's description.
TEST_F(MenuPageTest, ErrorMenusStoreTheChosenMenu) {
  KT_TABLE& menu = Table("MENU(4)");
  Show(menu);
  ShowTab(kErrorsTab);
  ASSERT_EQ(Page().errorMenus[2]->count(), DefaultConfiguration().MenuCount);
  Choose(Page().errorMenus[2], 39);
  EXPECT_EQ(menu.FindRecord("MenuBusy")->GetValue(), "39");
  EXPECT_EQ(Page().errorMenus[2]->toolTip().toStdString(), menu.FindRecord("MenuBusy")->Value().GetDescription());
}

// Both menus first get different values, so that a copy, or its absence, shows in the records.
TEST_F(MenuPageTest, CopyFromAnotherMenuAsksAndCopiesEveryRecord) {
  KT_TABLE& source = Table("MENU(2)");
  KT_TABLE& target = Table("MENU(3)");
  ASSERT_TRUE(source.FindRecord("Desc")->SetValue("Утро"));
  ASSERT_TRUE(source.FindRecord("ActionDTMF[1]")->SetValue("1005"));
  ASSERT_TRUE(source.FindRecord("Wait1stDigit")->SetValue("7"));
  ASSERT_TRUE(target.FindRecord("Desc")->SetValue("Вечер"));
  ASSERT_TRUE(target.FindRecord("ActionDTMF[1]")->SetValue("1009"));
  Show(target);

  // A "No" answer leaves the target's description as it was.
  prompt.answers = {ModalResult::No};
  Choose(Page().cb_Copy, 2);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "Копировать данные из меню 2 : Утро в меню 3 ?");
  EXPECT_EQ(target.FindRecord("Desc")->GetDisplayText(), "Вечер");

  // A "Yes" answer copies every record, compared by position. The caption and fields are
  // refreshed, the row-1 list shows menu 5 from the copied "1005", and the copy list returns to no
  // selection.
  prompt.answers = {ModalResult::Yes};
  Choose(Page().cb_Copy, 2);
  for (int i = 0; i < source.RecordCount(); ++i) {
    EXPECT_EQ(target.RecordAt(i)->GetValue(), source.RecordAt(i)->GetValue()) << source.KeyAt(i);
  }
  EXPECT_EQ(Page().stCaption->text(), QStringLiteral("меню 3 : Утро"));
  EXPECT_EQ(Page().me_00->text(), QStringLiteral("Утро"));
  EXPECT_EQ(Page().rows[1].cb_Menu->currentIndex(), 5);
  EXPECT_EQ(Page().cb_Copy->currentIndex(), -1);
}

// The chosen wave is copied into a folder under the messages path, and only its bare name is
// stored. The player is enabled only while a playable stored file is shown.
TEST_F(MenuPageTest, BrowsedWaveLandsInTheFieldsFolderAndPlays) {
  KT_TABLE& menu = Table("MENU(7)");
  Show(menu);
  const QString source = context.temp.path() + "/rec/hello.wav";
  ASSERT_TRUE(QDir().mkpath(context.temp.path() + "/rec"));
  ASSERT_TRUE(testing::WriteWav(source));
  context.chosenFiles = {source.toStdString()};
  EXPECT_FALSE(Page().voice->mp->isEnabled());

  QTest::mouseClick(Page().voice->bt_Load, Qt::LeftButton);
  const QString copy = QString::fromStdString(context.messages) + "50701/hello.wav";
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
  EXPECT_EQ(menu.FindRecord("Message")->GetValue(), "hello.wav");
  EXPECT_EQ(Page().voice->me_File->text(), QStringLiteral("hello.wav"));
  EXPECT_TRUE(Page().voice->mp->isEnabled());
  EXPECT_EQ(menu.State(), KT_TABLE::kStateModified);

  // Leaving closes the player; coming back opens the stored file again.
  Show(Table("MENU(1)"));
  EXPECT_FALSE(Page().voice->mp->isEnabled());
  Show(menu);
  EXPECT_TRUE(Page().voice->mp->isEnabled());

  // Clearing stores "-" and closes the player, but leaves the copied file on disk.
  QTest::mouseClick(Page().voice->bt_Clear, Qt::LeftButton);
  EXPECT_EQ(menu.FindRecord("Message")->GetValue(), "-");
  EXPECT_FALSE(Page().voice->mp->isEnabled());
  EXPECT_TRUE(QFile::exists(copy));  // the file stays
}

// The file holds plain text, so the player refuses it. The copy still lands in the folder, but the
// record, the field and the player keep the state from before the load.
TEST_F(MenuPageTest, WaveThePlayerRefusesShowsItsErrorAndKeepsTheField) {
  KT_TABLE& menu = Table("MENU(7)");
  ASSERT_TRUE(menu.FindRecord("Message")->SetValue("old.wav"));
  Show(menu);
  const QString source = context.temp.path() + "/broken.wav";
  QFile broken(source);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("this is no sound at all, just text pretending to be one");
  broken.close();
  context.chosenFiles = {source.toStdString()};

  QTest::mouseClick(Page().voice->bt_Load, Qt::LeftButton);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0],
            "Не удалось открыть для прослушивания файл «broken.wav»: это не звуковой файл или его формат не "
            "поддерживается.");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(context.messages) + "50701/broken.wav"));
  EXPECT_EQ(menu.FindRecord("Message")->GetValue(), "old.wav");
  EXPECT_EQ(Page().voice->me_File->text(), QStringLiteral("old.wav"));
  EXPECT_FALSE(Page().voice->mp->isEnabled());
}

// The chosen file already lies in the field's own folder. It must still exist after the load, and
// its name must be stored.
TEST_F(MenuPageTest, PickingTheFieldsOwnFileKeepsIt) {
  KT_TABLE& menu = Table("MENU(7)");
  Show(menu);
  const QString folder = QString::fromStdString(context.messages) + "50701";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(testing::WriteWav(folder + "/own.wav"));
  context.chosenFiles = {(folder + "/own.wav").toStdString()};
  QTest::mouseClick(Page().voice->bt_Load, Qt::LeftButton);
  EXPECT_TRUE(QFile::exists(folder + "/own.wav"));
  EXPECT_EQ(menu.FindRecord("Message")->GetValue(), "own.wav");
}

// The special button opens a modal dialog and blocks until it closes. A timer firing every 10 ms
// therefore answers the dialog as soon as it is visible, then stops so it answers only once.
TEST_F(MenuPageTest, SpecialButtonEditsTheDigitsThroughTheDialog) {
  KT_TABLE& menu = Table("MENU(5)");
  Show(menu);
  ShowTab(kActionsTab);
  ChooseAction(1, "ACTION_DIAL");
  Tfrm_spec& dialog = pages.Spec();
  // Answers the modal dialog once it is on the screen.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, &dialog, [&] {
    if (!dialog.isVisible()) return;
    answer.stop();
    dialog.me->setText(QStringLiteral("12*805"));
    QTest::mouseClick(dialog.bt_Ok, Qt::LeftButton);
  });
  answer.start(10);
  QTest::mouseClick(Page().rows[1].bt_Special, Qt::LeftButton);
  // Waits until the host window is active again after the dialog closes, before checking the row.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));  // back from the dialog
  EXPECT_EQ(Page().rows[1].ed_Digits->text(), QStringLiteral("12*805"));
  EXPECT_TRUE(Page().rows[1].ed_Digits->hasFocus());
  // Leaving the digit field stores the dialog's text after the action's "50", giving "5012*805".
  FocusOn(Page().rows[2].cb_Action);
  EXPECT_EQ(menu.FindRecord("ActionDTMF[1]")->GetValue(), "5012*805");
}

}  // namespace
}  // namespace quillon
