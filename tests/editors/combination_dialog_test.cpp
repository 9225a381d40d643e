// The special-combination dialog driven through its controls: typing, Add, Insert at a token row,
// Delete, the parameter prompt, OK and Cancel.
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "editors/editor_fixtures.h"
#include "editors/tfrm_spec.h"
#include "model/device_configuration.h"
#include "model/kt_code.h"
#include "model/scripted_prompt.h"

namespace quillon {
namespace {

using testing::FocusOn;
using testing::Type;

// The caller edit starts as "12" and is loaded with the dial code. The window is shown and made
// active so focus moves deliver focus events, which Insert and Delete rely on.
class CombinationDialogTest : public ::testing::Test {
 protected:
  CombinationDialogTest() {
    context.prompt = &prompt;
    caller.setText(QStringLiteral("12"));
    dialog.LoadObject(dial, &caller);
    dialog.show();
    EXPECT_TRUE(testing::ShowActive(dialog));
  }
  // Selects the available combination with this pattern.
  void SelectSource(const char* pattern) {
    // An exact match in the source grid; its row, column 0, becomes current. The assertion fails
    // with the pattern when it is missing.
    const auto found = dialog.grd_src->findItems(QString::fromUtf8(pattern), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << pattern;
    dialog.grd_src->setCurrentCell(found.front()->row(), 0);
  }
  // Column 0 and column 1 of each token row, top to bottom; "12*8053" gives three rows.
  std::vector<std::pair<std::string, std::string>> Tokens() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < dialog.grd_dst->rowCount(); ++r) {
      rows.emplace_back(dialog.grd_dst->item(r, 0)->text().toStdString(),
                        dialog.grd_dst->item(r, 1)->text().toStdString());
    }
    return rows;
  }

  testing::ScriptedPrompt prompt;
  testing::FakeContext context;
  testing::ScriptedNumberEntry numbers;
  // The argument of a dial action: star/pound, dial control and put last.
  KT_CODE dial{"", 0, 30, true, true, false, true, false};
  QLineEdit caller;
  // Declared last because it takes context and numbers, and the constructor body loads dial and
  // caller into it.
  Tfrm_spec dialog{context, numbers};
};

// Besides the layout, this test checks that typing at the caret filters keys: the letter in
// "*8a053" is refused.
TEST_F(CombinationDialogTest, ShowsTheCallersTextAsTokensAndTheCodesCombinations) {
  EXPECT_EQ(dialog.me->text(), QStringLiteral("12"));
  EXPECT_EQ(dialog.grd_src->rowCount(), int(dial.Spec().Count()));
  EXPECT_EQ(dialog.grd_src->item(4, 0)->text(), QStringLiteral("*8XX"));
  EXPECT_GE(dialog.grd_src->columnWidth(0), 50);
  EXPECT_EQ(dialog.grd_src->columnWidth(1), 390);
  FocusOn(dialog.me);
  dialog.me->setCursorPosition(2);
  Type(dialog.me, QStringLiteral("*8a053"));
  EXPECT_EQ(dialog.me->text(), QStringLiteral("12*8053"));
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // "*8XX" takes exactly two digits, so "*805" becomes one described token and the trailing "3" a
  // plain one.
  EXPECT_EQ(Tokens(), (Rows{{"", "12"}, {"*805", "Ждать сигнала готовности 05 секунд"}, {"", "3"}}));
}

// A combination with an XX parameter asks for it with its range and digit count. The answer is
// padded to two digits: "5" is added as "*805" and "7" as "*9407".
TEST_F(CombinationDialogTest, AddAsksForTheParameterAndAppendsThePiece) {
  SelectSource("*8XX");
  numbers.answers = {"5"};
  QTest::mouseClick(dialog.bt_Add, Qt::LeftButton);
  ASSERT_EQ(numbers.questions.size(), 1u);
  EXPECT_EQ(numbers.questions[0].text, "Ждать сигнала готовности XX секунд");
  EXPECT_EQ(numbers.questions[0].minimum, 1);
  EXPECT_EQ(numbers.questions[0].maximum, 99);
  EXPECT_EQ(numbers.questions[0].maxDigits, 2);
  EXPECT_EQ(dialog.me->text(), QStringLiteral("12*805"));

  SelectSource("*94XX");
  numbers.answers = {"7"};
  QTest::mouseClick(dialog.bt_Add, Qt::LeftButton);
  EXPECT_EQ(numbers.questions[1].minimum, 0);
  // For "*94XX" the range runs from 0 to one less than the configuration's menu count.
  EXPECT_EQ(numbers.questions[1].maximum, DefaultConfiguration().MenuCount - 1);
  EXPECT_EQ(dialog.me->text(), QStringLiteral("12*805*9407"));

  SelectSource("*6");  // no parameter, no question
  QTest::mouseClick(dialog.bt_Add, Qt::LeftButton);
  EXPECT_EQ(numbers.questions.size(), 2u);
  EXPECT_EQ(dialog.me->text(), QStringLiteral("12*805*9407*6"));
}

// The first Add is cancelled and does nothing. The second gets an empty answer, which shows one
// message and adds nothing either.
TEST_F(CombinationDialogTest, CancelledOrEmptyParameterAddsNothing) {
  SelectSource("*90XX");
  numbers.answers = {std::nullopt, std::string()};
  QTest::mouseClick(dialog.bt_Add, Qt::LeftButton);
  QTest::mouseClick(dialog.bt_Add, Qt::LeftButton);
  EXPECT_EQ(dialog.me->text(), QStringLiteral("12"));
  ASSERT_EQ(prompt.messages.size(), 1u);  // the empty entry is no number
}

// Insert uses whichever of the two controls had the focus last. With the grid it goes before the
// selected token row 1 ("*805"); with the text line it goes at caret position 1.
TEST_F(CombinationDialogTest, InsertGoesToTheSelectedTokenRowOrTheCaret) {
  dialog.me->setText(QStringLiteral("12*8053"));
  FocusOn(dialog.grd_dst);
  dialog.grd_dst->setCurrentCell(1, 0);
  SelectSource("*6");
  QTest::mouseClick(dialog.bt_Ins, Qt::LeftButton);  // the token grid had the focus last
  EXPECT_EQ(dialog.me->text(), QStringLiteral("12*6*8053"));

  FocusOn(dialog.me);
  dialog.me->setCursorPosition(1);
  SelectSource("**");
  QTest::mouseClick(dialog.bt_Ins, Qt::LeftButton);  // the text line had the focus last
  EXPECT_EQ(dialog.me->text(), QStringLiteral("1**2*6*8053"));
}

// With the grid focused, the whole token row 1 "*805" is removed from "12*8053", leaving "123".
// With the text line focused at caret 0, only the "1" right of the caret goes.
TEST_F(CombinationDialogTest, DeleteRemovesTheSelectedTokenRowOrTheCharacterRightOfTheCaret) {
  dialog.me->setText(QStringLiteral("12*8053"));
  FocusOn(dialog.grd_dst);
  dialog.grd_dst->setCurrentCell(1, 0);
  QTest::mouseClick(dialog.bt_Del, Qt::LeftButton);
  EXPECT_EQ(dialog.me->text(), QStringLiteral("123"));

  FocusOn(dialog.me);
  dialog.me->setCursorPosition(0);
  QTest::mouseClick(dialog.bt_Del, Qt::LeftButton);
  EXPECT_EQ(dialog.me->text(), QStringLiteral("23"));
}

// 29 ones plus "*812" would be 33 characters, while the dial code allows 30, so only "*" survives
// the cut.
TEST_F(CombinationDialogTest, TextIsCutAtTheCodesMaximumLength) {
  dialog.me->setText(QString(29, '1'));
  SelectSource("*8XX");
  numbers.answers = {"12"};
  QTest::mouseClick(dialog.bt_Add, Qt::LeftButton);
  EXPECT_EQ(dialog.me->text(), QString(29, '1') + "*");
}

// Cancel hides the dialog and leaves "12" in the caller, so the dialog is loaded and shown again
// before OK is tried.
TEST_F(CombinationDialogTest, OkWritesIntoTheCallingEditAndCancelDoesNot) {
  dialog.me->setText(QStringLiteral("777"));
  QTest::mouseClick(dialog.bt_Cancel, Qt::LeftButton);
  EXPECT_EQ(caller.text(), QStringLiteral("12"));
  dialog.LoadObject(dial, &caller);
  dialog.show();
  dialog.me->setText(QStringLiteral("777"));
  QTest::mouseClick(dialog.bt_Ok, Qt::LeftButton);
  EXPECT_EQ(caller.text(), QStringLiteral("777"));
  EXPECT_FALSE(dialog.isVisible());
}

// A code with all combination flags off offers no source rows; its "*" gets no token row of its
// own.
TEST_F(CombinationDialogTest, CodeWithoutCombinationsOffersNone) {
  KT_CODE plain{"", 0, 10, false, false, false, false, false};
  caller.setText(QStringLiteral("1*9"));
  dialog.LoadObject(plain, &caller);
  EXPECT_EQ(dialog.grd_src->rowCount(), 0);
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Tokens(), (Rows{{"", "1"}, {"", "9"}}));
}

}  // namespace
}  // namespace quillon
