// The system-parameters page driven through its real controls: captions and hints from the records,
// the hidden passwords, typing limited by each code's own length, radio choices stored on leaving, the
// set-up code emptied on entry and the "*#" buttons opening the combination editor of their row.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "editors/page_fixture.h"
#include "editors/ted_sysparam.h"

namespace quillon {
namespace {

using testing::FocusOn;
using testing::Type;

// Records which value the combination editor was opened for, and from which edit.
class RecordingForm : public ValueForm {
 public:
  // Nothing to hide: the form only records how it was opened.
  void HideForm() override {}
  // The pointer form of any_cast gives null when the context holds no QLineEdit*, so callingEdit
  // becomes null instead of an exception being thrown.
  void ShowForm(KT_TYPE& value, const std::any&, const std::any& context) override {
    shownValue = &value;
    const auto* edit = std::any_cast<QLineEdit*>(&context);
    callingEdit = edit ? *edit : nullptr;
  }
  KT_TYPE* shownValue = nullptr;
  QLineEdit* callingEdit = nullptr;
};

class SysParamPageTest : public testing::PageTest {
 protected:
  // The spare edit lies outside the page, so FocusOn(spare) makes the page's control lose focus,
  // which is when it stores its value.
  SysParamPageTest() : table(Table("SYSPARAM")), page(pages.SysParam()) {
    spare = new QLineEdit(&host);
    host.layout()->addWidget(spare);
    Show(table);
  }
  // Brings the tab that holds the control to the front.
  void ShowTabOf(QWidget* control) {
    // Every tab is checked; a control that is on several tabs would end on the last of them.
    for (int i = 0; i < page.pc_sysparam->count(); ++i) {
      if (page.pc_sysparam->widget(i)->isAncestorOf(control)) page.pc_sysparam->setCurrentIndex(i);
    }
    // Lets the tab switch take effect before visibility is tested.
    QApplication::processEvents();
  }
  // Looks up by object name; returns null when the page has no such edit.
  QLineEdit* Edit(const char* name) { return page.findChild<QLineEdit*>(QString::fromLatin1(name)); }
  // FindRecord must find the key, since a null record would be dereferenced.
  std::string Stored(const char* key) { return table.FindRecord(key)->GetValue(); }

  KT_TABLE& table;
  Ted_sysparam& page;
  QLineEdit* spare;
};

// The caption, tab titles, labels and group titles come from the records' descriptions, not from
// fixed texts on the page.
TEST_F(SysParamPageTest, CaptionsComeFromTheRecordsAndOnlyTheFirstPasswordShows) {
  EXPECT_EQ(page.stCaption->text(), QStringLiteral("системные параметры"));
  ASSERT_EQ(page.pc_sysparam->count(), 4);
  EXPECT_EQ(page.pc_sysparam->tabText(3), QStringLiteral("Коды связи с УАТС"));
  EXPECT_EQ(page.lb_11_14[0]->text(), QStringLiteral("Длительность цифр DTMF(мс)"));
  EXPECT_EQ(page.lb_22->text(), QStringLiteral("Время реакции на разрыв шлейфа (мс)"));
  EXPECT_EQ(page.codes[0].label->text(), QStringLiteral("Код перевода вызова (внутренний звонок)"));
  EXPECT_EQ(page.codes[12].label->text(), QStringLiteral("Код 'Разрыв соединения'"));
  EXPECT_EQ(page.rg_10.box->title(), QStringLiteral("Тип набора УАТС: "));
  EXPECT_EQ(page.rg_SeparateTimetables.box->title(), QStringLiteral("Расписания"));
  // The transfer code is found under its key with the Cyrillic first letter.
  EXPECT_EQ(Edit("ed_30")->text(), QStringLiteral("*0*5*2"));
  // The key begins with U+0421, the Cyrillic capital letter, not the Latin C, so a Latin spelling
  // of the key would find no record.
  EXPECT_EQ(Edit("ed_30")->toolTip().toStdString(), table.FindRecord("\u0421odeXferLocal")->Value().GetDescription());

  ShowTabOf(page.ed_password1);
  EXPECT_TRUE(page.ed_password1->isVisible());
  EXPECT_EQ(page.ed_password1->text(), QStringLiteral("5827"));
  // Only the first password and its edit are shown; the other two edits stay hidden, yet they hold
  // their values.
  for (QWidget* hidden : std::initializer_list<QWidget*>{page.ed_password2, page.ed_password3, page.lb_password1}) {
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  }
  // Hidden edits are still loaded with their passwords.
  EXPECT_EQ(page.ed_password2->text(), QStringLiteral("6938"));
  EXPECT_EQ(page.ed_password3->text(), QStringLiteral("7049"));
}

// Button 0 is the default choice; clicking the pulse button stores "1" only when the page loses
// focus, and that marks both the table and the tree's root.
TEST_F(SysParamPageTest, ChoosingPulseDialingStoresOneAndMarksTheTable) {
  ShowTabOf(page.rg_10.box);
  EXPECT_TRUE(page.rg_10.group->button(0)->isChecked());
  QRadioButton* pulse = page.rg_10.box->findChild<QRadioButton*>(QStringLiteral("rg_10_1"));
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->text(), QStringLiteral("импульсный"));
  QTest::mouseClick(pulse, Qt::LeftButton);
  FocusOn(spare);
  EXPECT_EQ(Stored("PulseDialing"), "1");
  EXPECT_EQ(table.State(), KT_TABLE::kStateModified);
  EXPECT_TRUE(tree.rootModified);
}

TEST_F(SysParamPageTest, CodesTakeNoMoreKeysThanTheirValueHolds) {
  // Each case pairs an edit with its record key and with the most characters that record's value
  // allows.
  struct Case {
    const char* edit;
    const char* key;
    int maxLength;
  } cases[] = {
      {"ed_30", "\u0421odeXferLocal", 30},
      {"ed_34", "COCallMask", 10},
      {"ed_05", "AdminModeCode", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    QLineEdit* edit = Edit(c.edit);
    ShowTabOf(edit);
    FocusOn(edit);
    edit->clear();
    // The typed text is "1a2b*" followed by forty sevens, which is longer than any limit; letters
    // are dropped, so the accepted text is "12*" plus sevens up to the limit, for example
    // "12*7777777" for the limit of 10.
    Type(edit, QStringLiteral("1a2b*") + QString(40, QChar('7')));
    EXPECT_EQ(edit->text().size(), c.maxLength);
    EXPECT_TRUE(edit->text().startsWith(QStringLiteral("12*7")));  // letters are no digits
    // Backspace at the limit removes one character, so length limiting does not block editing
    // keys.
    QTest::keyClick(edit, Qt::Key_Backspace);                      // backspace still works at the limit
    EXPECT_EQ(edit->text().size(), c.maxLength - 1);
    // Leaving the edit stores the shortened text under the case's key.
    FocusOn(spare);
    EXPECT_EQ(Stored(c.key), edit->text().toStdString());
  }
}

// A duration of 9 is refused on leaving: the stored value stays 80, the edit shows 80 again, focus
// stays in it, and one message names the record's key.
TEST_F(SysParamPageTest, ARefusedDurationKeepsTheFocusAndTheStoredValue) {
  QLineEdit* dtmf = page.ed_11_14[0];
  ShowTabOf(dtmf);
  FocusOn(dtmf);
  dtmf->clear();
  Type(dtmf, QStringLiteral("9"));
  FocusOn(spare);
  EXPECT_EQ(Stored("DTMFLenMs"), "80");
  EXPECT_EQ(dtmf->text(), QStringLiteral("80"));
  EXPECT_TRUE(dtmf->hasFocus());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find("DTMFLenMs"), std::string::npos);
}

// The set-up code holds "-", and Show reloads the page so the edit shows it.
TEST_F(SysParamPageTest, AnEmptySetUpCodeIsClearedOnEntry) {
  ASSERT_TRUE(table.FindRecord("AdminModeCode")->SetValue("-"));
  Show(table);
  ShowTabOf(page.ed_05);
  EXPECT_EQ(page.ed_05->text(), QStringLiteral("-"));
  // Entering this edit empties it, so the new code can be typed without first deleting the dash.
  FocusOn(page.ed_05);
  EXPECT_EQ(page.ed_05->text(), QString());
  Type(page.ed_05, QStringLiteral("*12"));
  FocusOn(spare);
  EXPECT_EQ(Stored("AdminModeCode"), "*12");

  // Another code that shows "-" keeps it on entry.
  ShowTabOf(Edit("ed_34"));
  FocusOn(Edit("ed_34"));
  EXPECT_EQ(Edit("ed_34")->text(), QStringLiteral("-"));
}

// The recording form is installed on each row's value before its button is clicked, so the value
// the button opens and the edit it passes can be checked.
TEST_F(SysParamPageTest, CombinationButtonsOpenTheEditorOfTheirRow) {
  RecordingForm form;
  const char* rows[][3] = {{"bt_05", "ed_05", "AdminModeCode"},
                           {"bt_30", "ed_30", "\u0421odeXferLocal"},
                           {"bt_34", "ed_34", "COCallMask"},
                           {"bt_44", "ed_44", "CodeDisc"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0]);
    // SetValueForm is called per record, so each row's value opens its own form and the check
    // shows that a button does not open a neighbouring row's value.
    table.FindRecord(row[2])->Value().SetValueForm(&form);
    auto* button = page.findChild<QToolButton*>(QString::fromLatin1(row[0]));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("*#"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Редактор спец. комбинаций"));
    ShowTabOf(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // The addresses are compared, so the button must open the record's own value object, not a
    // copy.
    EXPECT_EQ(form.shownValue, &table.FindRecord(row[2])->Value());
    EXPECT_EQ(form.callingEdit, Edit(row[1]));
  }
}

}  // namespace
}  // namespace quillon
