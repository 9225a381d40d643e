// The field binding typed into real controls: keys filtered by the value, values stored on leaving,
// refusals returning the focus, stored values marking the table and the root.
#include "editors/field_binding.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editors/editor_fixtures.h"
#include "model/kt_code.h"
#include "model/kt_code_range.h"
#include "model/kt_int.h"
#include "model/kt_str.h"
#include "model/scripted_prompt.h"

namespace quillon {
namespace {

using testing::FocusOn;
using testing::Type;

// A root with one table of four fields, shown in a (fake) tree, and a window with an edit per field
// and a spare edit to move the focus to.
class BindingTest : public ::testing::Test {
 protected:
  // One table with four fields is added to a root that reports to the fake tree and the scripted
  // prompt. A window holds five edits and takes the focus to the spare one, so each test's first
  // focus move into a bound edit is a real entry.
  BindingTest() {
    auto table = std::make_unique<KT_TABLE_OBJECT>("EXTTABLE", "группы", "1", nullptr);
    // As the tests show, this code takes at most four digits and falls back to "-".
    code =
        &table->AddField(std::make_unique<KT_CODE>("-", 1, 4, false, false, false, false, false), "Code", "01", "код");
    range = &table->AddField(std::make_unique<KT_CODE_RANGE>(), "Range", "02", "диапазон");
    // Range 0 to 60 with 10 as the stored starting value, per the refusal message and restore
    // below.
    number = &table->AddField(std::make_unique<KT_INT>(0, 60, 10), "Number", "03", "число");
    text = &table->AddField(std::make_unique<KT_STR>(5, ""), "Text", "04", "текст");
    group = table.get();
    root.AddTable(std::move(table));
    root.SetPrompt(&prompt);
    root.ShowAsTreeRoot(&tree);

    // The edits are parented to window and die with it; the raw pointers stay valid for the whole
    // test.
    auto* column = new QVBoxLayout(&window);
    for (QLineEdit** edit : {&codeEdit, &rangeEdit, &numberEdit, &textEdit, &spare}) {
      *edit = new QLineEdit(&window);
      column->addWidget(*edit);
    }
    window.resize(400, 500);  // room for the controls single tests add
    EXPECT_TRUE(testing::ShowActive(window));
    FocusOn(spare);  // nothing bound has the focus to begin with
  }

  testing::ScriptedPrompt prompt;
  testing::FakeTree tree;
  KT_BASE root{"KT_BASE", "База", "", nullptr};
  KT_TABLE* group = nullptr;
  KT_RECORD* code = nullptr;
  KT_RECORD* range = nullptr;
  KT_RECORD* number = nullptr;
  KT_RECORD* text = nullptr;
  QWidget window;
  QLineEdit* codeEdit = nullptr;
  QLineEdit* rangeEdit = nullptr;
  QLineEdit* numberEdit = nullptr;
  QLineEdit* textEdit = nullptr;
  QLineEdit* spare = nullptr;
  // Declared last, so it is destroyed first, before the window and records it refers to.
  FieldBinder binder;
};

// Each case is typed into the cleared code edit, where letters, a fifth digit, "*" and "-" are
// refused. The text field is bound while it already has the focus and still refuses the
// apostrophe.
TEST_F(BindingTest, TypingAsksTheValueBeforeAKeyIsAccepted) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"12a3", "123"},     // a letter is no digit
      {"123456", "1234"},  // the fifth digit exceeds the length
      {"12*3", "123"},     // no combinations in this code
      {"12-3", "123"},     // a dash belongs to "-" alone
  };
  binder.BindEdit(codeEdit, *code);
  for (const Case& c : cases) {
    FocusOn(codeEdit);
    codeEdit->clear();
    Type(codeEdit, QString::fromUtf8(c.typed));
    EXPECT_EQ(codeEdit->text().toStdString(), c.shown) << c.typed;
  }
  FocusOn(textEdit);
  binder.BindEdit(textEdit, *text);
  textEdit->clear();
  Type(textEdit, QStringLiteral("д'ом"));
  EXPECT_EQ(textEdit->text(), QStringLiteral("дом"));
}

// At four characters a further digit is refused, but Backspace is not; then "9" fits again as the
// fourth character.
TEST_F(BindingTest, BackspaceIsAcceptedAtTheMaximumLength) {
  binder.BindEdit(codeEdit, *code);
  FocusOn(codeEdit);
  codeEdit->clear();
  Type(codeEdit, QStringLiteral("1234"));
  QTest::keyClick(codeEdit, Qt::Key_Backspace);
  Type(codeEdit, QStringLiteral("9"));
  EXPECT_EQ(codeEdit->text(), QStringLiteral("1239"));
}

// Nothing is stored while typing; leaving the edit stores through the record, marks the table and
// root modified and tells the tree.
TEST_F(BindingTest, LeavingStoresThroughTheRecordAndMarksTableAndRoot) {
  binder.BindEdit(numberEdit, *number);
  FocusOn(numberEdit);
  numberEdit->clear();
  Type(numberEdit, QStringLiteral("42"));
  FocusOn(spare);
  EXPECT_EQ(number->GetValue(), "42");
  EXPECT_EQ(group->State(), KT_TABLE::kStateModified);
  EXPECT_EQ(root.State(), KT_TABLE::kStateModified);
  EXPECT_TRUE(tree.rootModified);
  EXPECT_TRUE(prompt.messages.empty());
}

// A refused value keeps the focus in the edit and shows one message naming field, description,
// value and range. It puts the stored 10 back and marks nothing.
TEST_F(BindingTest, RefusedValueReturnsTheFocusWithTheRecordsMessage) {
  binder.BindEdit(numberEdit, *number);
  FocusOn(numberEdit);
  numberEdit->clear();
  Type(numberEdit, QStringLiteral("75"));
  FocusOn(spare);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0], "Number (число) : 75 - вне диапазона допустимых значений: [0...60]");
  EXPECT_TRUE(numberEdit->hasFocus());
  EXPECT_EQ(numberEdit->text(), QStringLiteral("10"));  // the stored value shown again
  EXPECT_EQ(number->GetValue(), "10");
  EXPECT_EQ(group->State(), KT_TABLE::kStateNotMarked);
  EXPECT_FALSE(tree.rootModified);
}

TEST_F(BindingTest, EmptiedTextStoresTheDefault) {
  // The second option empties a lone "-" on entry, and emptying stores the default. RefreshAll is
  // needed after SetValue so the edit shows "12" before it is cleared.
  binder.BindEdit(codeEdit, *code, {TypingText::WithoutSelection, true});
  code->SetValue("12");
  binder.RefreshAll();
  FocusOn(codeEdit);
  codeEdit->clear();
  FocusOn(spare);
  EXPECT_EQ(code->GetValue(), "-");
  EXPECT_EQ(codeEdit->text(), QStringLiteral("-"));
}

// Only the code edit has the emptying option: it shows nothing on entry, and when the focus leaves
// it the default "-" is stored and shown again.
TEST_F(BindingTest, DashIsEmptiedOnEntryOnlyWhenAsked) {
  binder.BindEdit(codeEdit, *code, {TypingText::WithoutSelection, true});
  binder.BindEdit(rangeEdit, *range);
  FocusOn(codeEdit);
  EXPECT_EQ(codeEdit->text(), QString());
  FocusOn(rangeEdit);
  EXPECT_EQ(rangeEdit->text(), QStringLiteral("-"));
  EXPECT_EQ(code->GetValue(), "-");  // leaving the emptied line stored the default again
  EXPECT_EQ(codeEdit->text(), QStringLiteral("-"));
}

// WithoutSelection judges the length without the selected text: "1234" with "2" selected becomes
// "1934". Whole counts the selection too, so the fifth character is refused.
TEST_F(BindingTest, TypingOverASelectionAtTheMaximumLength) {
  struct Case {
    TypingText typing;
    QLineEdit* edit;
    KT_RECORD* record;
    const char* stored;
    int selectFrom;
    int selectLength;
    const char* typed;
    const char* shown;
  } cases[] = {
      {TypingText::WithoutSelection, codeEdit, code, "1234", 1, 1, "9", "1934"},
      {TypingText::Whole, codeEdit, code, "1234", 1, 1, "9", "1234"},
      // The text left of the selection decides where the dash stands, not its first look-alike.
      {TypingText::WithoutSelection, rangeEdit, range, "11-11", 4, 1, "2", "11-12"},
  };
  for (const Case& c : cases) {
    QLineEdit* edit = c.edit;
    KT_RECORD* record = c.record;
    // Stops the loop if the stored value itself is refused, since the case would mean nothing.
    ASSERT_TRUE(record->SetValue(c.stored));
    binder.BindEdit(edit, *record, {c.typing, false});
    FocusOn(edit);
    edit->setSelection(c.selectFrom, c.selectLength);
    Type(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text().toStdString(), c.shown) << c.stored;
    // Leaving stores the case's result before the next case binds the next edit.
    FocusOn(spare);
  }
}

// After UnbindAll, leaving the edit stores nothing, so the typed 33 is lost and 10 remains.
TEST_F(BindingTest, LeftPageStoresNothing) {
  binder.BindEdit(numberEdit, *number);
  FocusOn(numberEdit);
  numberEdit->clear();
  Type(numberEdit, QStringLiteral("33"));
  binder.UnbindAll();
  FocusOn(spare);
  EXPECT_EQ(number->GetValue(), "10");
}

// The record allows 0 and 1. Typing does not move the combo, and activating index 2 is refused
// with one message and the stored index restored.
TEST_F(BindingTest, ComboOffersOnlyItsListAndStoresTheIndex) {
  auto* combo = new QComboBox(&window);
  combo->addItems({"a", "b", "c"});
  window.layout()->addWidget(combo);
  auto small = std::make_unique<KT_INT>(0, 1, 0);
  KT_RECORD& limited = group->AddField(std::move(small), "Small", "05", "мало");
  binder.BindCombo(combo, limited);
  EXPECT_EQ(combo->currentIndex(), 0);

  FocusOn(combo);
  Type(combo, QStringLiteral("c"));
  EXPECT_EQ(combo->currentIndex(), 0);

  // Sent while the current index is still 0, before the real change to 1 below; it produces no
  // message, as the total count of one shows.
  emit combo->activated(1);
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  EXPECT_EQ(limited.GetValue(), "1");
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  EXPECT_EQ(limited.GetValue(), "1");
  EXPECT_EQ(combo->currentIndex(), 1);  // the refused index replaced by the stored one
  EXPECT_EQ(prompt.messages.size(), 1u);
}

// Arrows, Home and End move and store at once, and typed letters or digits do nothing. Alt+Down,
// F4 and Space open the list without moving it.
TEST_F(BindingTest, ListBoxMovesAndOpensFromTheKeyboardButIgnoresTypedCharacters) {
  auto* combo = new QComboBox(&window);
  for (int i = 0; i < 30; ++i) combo->addItem(QStringLiteral("Меню %1").arg(i));
  window.layout()->addWidget(combo);
  KT_RECORD& menu = group->AddField(std::make_unique<KT_INT>(0, 29, 0), "Menu", "05", "меню");
  binder.BindCombo(combo, menu);
  FocusOn(combo);

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int index;   // the current entry afterwards (and the stored value)
    bool opens;  // the list drops down
  };
  const Case cases[] = {
      {Qt::Key_Down, Qt::NoModifier, QString(), 1, false},
      {Qt::Key_Down, Qt::NoModifier, QString(), 2, false},
      {Qt::Key_Up, Qt::NoModifier, QString(), 1, false},
      {Qt::Key_End, Qt::NoModifier, QString(), 29, false},
      {Qt::Key_Home, Qt::NoModifier, QString(), 0, false},
      {Qt::Key_M, Qt::NoModifier, QStringLiteral("М"), 0, false},
      {Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), 0, false},
      {Qt::Key_Down, Qt::AltModifier, QString(), 0, true},
      {Qt::Key_F4, Qt::NoModifier, QString(), 0, true},
      {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 0, true},
  };
  for (const Case& row : cases) {
    // Labels any failure in this row with the key and modifiers.
    SCOPED_TRACE(QKeySequence(row.key | row.modifiers).toString().toStdString());
    QTest::sendKeyEvent(QTest::Click, combo, row.key, row.text, row.modifiers);
    EXPECT_EQ(combo->currentIndex(), row.index);
    EXPECT_EQ(menu.GetValue(), std::to_string(row.index));
    EXPECT_EQ(combo->view()->isVisible(), row.opens);
    // Closed after each row so the next row starts with the list shut.
    combo->hidePopup();
  }
}

// Appends 40 entries, and the parent must already have a layout for addWidget.
QComboBox* FortyMenus(QWidget& parent) {
  auto* combo = new QComboBox(&parent);
  for (int i = 1; i <= 40; ++i) combo->addItem(QStringLiteral("Меню %1").arg(i));
  parent.layout()->addWidget(combo);
  return combo;
}

// The viewport may be at most the row limit times one row height plus half a row of slack, so
// 20-pixel rows and a limit of 20 allow 410 pixels. Forty entries exceed the limit, so the scroll
// bar must have a range.
void ExpectAtMostTwentyRowsOpen(QComboBox* combo) {
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  const int rowHeight = list->sizeHintForRow(0);
  ASSERT_GT(rowHeight, 0);
  EXPECT_LE(list->viewport()->height(), kMaxDropDownRows * rowHeight + rowHeight / 2);
  EXPECT_EQ(combo->maxVisibleItems(), kMaxDropDownRows);
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
  combo->hidePopup();
}

TEST_F(BindingTest, DropDownListShowsAtMostTwentyRows) {
  QComboBox* combo = FortyMenus(window);
  MakeListOnly(combo);
  ExpectAtMostTwentyRowsOpen(combo);
}

// The pages' boxes are made list-only before the main window is first shown, on pages that stay
// hidden until a table needs them.
TEST_F(BindingTest, DropDownOfABoxMadeOnAHiddenPageShowsAtMostTwentyRows) {
  // The page is hidden before the box is made and made list-only; the window is shown next and the
  // page last, and the limit must still hold.
  QWidget other;
  auto* column = new QVBoxLayout(&other);
  auto* page = new QWidget(&other);
  column->addWidget(page);
  new QVBoxLayout(page);
  page->hide();
  QComboBox* combo = FortyMenus(*page);
  MakeListOnly(combo);
  ASSERT_TRUE(testing::ShowActive(other));
  page->show();
  ExpectAtMostTwentyRowsOpen(combo);
}

// The radio button id is the stored number, and the check box is checked for 1. The group's
// tooltip states the record's range, and clicks store 1 and 0 and mark the table modified.
TEST_F(BindingTest, RadioGroupAndCheckBoxStoreTheirNumbers) {
  KT_RECORD& mode = group->AddField(std::make_unique<KT_INT>(0, 1, 0), "Mode", "06", "режим");
  KT_RECORD& flag = group->AddField(std::make_unique<KT_INT>(0, 1, 1), "Flag", "07", "флаг");
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  auto* box = new QWidget(&page);
  auto* buttons = new QButtonGroup(box);
  auto* row = new QHBoxLayout(box);
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::number(i), box);
    buttons->addButton(radio, i);
    row->addWidget(radio);
  }
  auto* check = new QCheckBox(QStringLiteral("вкл"), &page);
  column->addWidget(box);
  column->addWidget(check);
  binder.BindRadio(box, buttons, mode);
  binder.BindCheck(check, flag);
  ASSERT_TRUE(testing::ShowActive(page));
  EXPECT_TRUE(buttons->button(0)->isChecked());
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(box->toolTip().toStdString(), "целое число от 0 до 1");

  QTest::mouseClick(buttons->button(1), Qt::LeftButton);
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));  // on the box itself
  EXPECT_EQ(mode.GetValue(), "1");
  EXPECT_EQ(flag.GetValue(), "0");
  EXPECT_EQ(group->State(), KT_TABLE::kStateModified);
}

}  // namespace
}  // namespace quillon
