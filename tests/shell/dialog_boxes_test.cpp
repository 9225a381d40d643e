/*
 * Drives each modal box of the shell as a user would. A callback registered with WhenModalShown
 * before the box's Show or Ask call acts on the shown box by clicking a button, pressing a key or
 * closing it. The test then checks the value that call returns. Besides the answers, the tests
 * check titles, button texts, which control holds the focus and what a box keeps from one call to
 * the next.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "modal_driver.h"
#include "shell/about_dialog.h"
#include "shell/message_boxes.h"
#include "shell/number_entry_dialog.h"
#include "shell/text_entry_dialog.h"

namespace quillon {
namespace {

using testing::Child;
using testing::WhenModalShown;

// Sends a press and a release of one key with no modifier; the text is what the key types, and it
// stays empty for keys such as Return and Escape.
void SendKey(QWidget& target, Qt::Key key, const QString& text = QString()) {
  QTest::sendKeyEvent(QTest::Click, &target, key, text, Qt::NoModifier);
}

// Pairs a button's object name, looked up with Child in the shown box, with the result its click
// must produce.
struct ButtonAnswer {
  const char* button;
  ModalResult expected;
};

TEST(MessageBoxes, ErrorBoxAnswersEachVisibleButton) {
  Tfrm_msg_err_ari box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Ошибка"));
  for (const ButtonAnswer& row :
       {ButtonAnswer{"btn_Abort", ModalResult::Abort}, ButtonAnswer{"btn_Retry", ModalResult::Retry},
        ButtonAnswer{"btn_Ignore", ModalResult::Ignore}}) {
    // A callback is registered before each Show call in the loop, so each call is answered by its
    // own row's button.
    WhenModalShown([&](QWidget& modal) { Child<QPushButton>(modal, row.button)->click(); });
    EXPECT_EQ(box.ShowErrorAbortRetryIgnore("Нет ответа"), row.expected) << row.button;
  }
}

TEST(MessageBoxes, ErrorBoxShowsTheTextWithStopFocusedAndCancelHidden) {
  Tfrm_msg_err_ari box;
  bool ignoreEnabled = true;
  bool cancelVisible = true;
  QString text;
  QWidget* focused = nullptr;
  WhenModalShown([&](QWidget& modal) {
    // The controls are read while the box is shown, because once it closes every button would
    // report itself as not visible.
    text = box.lbl_Text->text();
    ignoreEnabled = box.btn_Ignore->isEnabled();
    cancelVisible = box.btn_Cancel->isVisible();
    focused = modal.focusWidget();
    // Enter presses the focused button.
    SendKey(*modal.focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(box.ShowErrorAbortRetry("Ошибка связи"), ModalResult::Abort);
  EXPECT_EQ(text, QStringLiteral("Ошибка связи"));
  EXPECT_FALSE(ignoreEnabled);
  // Ignore keeps its place in the box and is only disabled, while Cancel is not shown at all.
  EXPECT_TRUE(box.btn_Ignore->isVisibleTo(&box));
  EXPECT_FALSE(cancelVisible);
  EXPECT_EQ(focused, box.btn_Abort);

  // Leaving the box without a choice stops, the one answer its callers know besides retry and skip.
  WhenModalShown([&](QWidget& modal) { SendKey(modal, Qt::Key_Escape); });
  EXPECT_EQ(box.ShowErrorAbortRetryIgnore("x"), ModalResult::Abort);
  // The next call with Ignore enables it again, so each Show call sets the buttons afresh instead
  // of keeping the previous call's state.
  EXPECT_TRUE(box.btn_Ignore->isEnabled());
}

TEST(MessageBoxes, QueryBoxAnswersAndDefaultsToNo) {
  Tfrm_msg_warn_query box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Предупреждение"));
  EXPECT_EQ(box.btn_Yes->text(), QStringLiteral("Да"));
  EXPECT_EQ(box.btn_No->text(), QStringLiteral("Нет"));
  EXPECT_EQ(box.btn_Cancel->text(), QStringLiteral("Отмена"));
  for (const ButtonAnswer& row : {ButtonAnswer{"btn_Yes", ModalResult::Yes}, ButtonAnswer{"btn_No", ModalResult::No},
                                  ButtonAnswer{"btn_Cancel", ModalResult::Cancel}}) {
    WhenModalShown([&](QWidget& modal) { Child<QPushButton>(modal, row.button)->click(); });
    EXPECT_EQ(box.ShowQuery("Сохранить?"), row.expected) << row.button;
  }
  QWidget* focused = nullptr;
  WhenModalShown([&](QWidget& modal) {
    focused = modal.focusWidget();
    SendKey(modal, Qt::Key_Escape);
  });
  // Escape gives No, the same button that holds the focus when the box opens.
  EXPECT_EQ(box.ShowQuery("Сохранить?"), ModalResult::No);
  EXPECT_EQ(focused, box.btn_No);
  // The close box answers nothing: Cancel, which changes nothing.
  WhenModalShown([&](QWidget& modal) { modal.close(); });
  EXPECT_EQ(box.ShowQuery("Сохранить?"), ModalResult::Cancel);
}

TEST(MessageBoxes, QueryAllBoxAnswersAllFive) {
  Tfrm_msg_warn_query_all box;
  for (const ButtonAnswer& row :
       {ButtonAnswer{"btn_Yes", ModalResult::Yes}, ButtonAnswer{"btn_No", ModalResult::No},
        ButtonAnswer{"btn_YesToAll", ModalResult::YesToAll}, ButtonAnswer{"btn_NoToAll", ModalResult::NoToAll},
        ButtonAnswer{"btn_Cancel", ModalResult::Cancel}}) {
    WhenModalShown([&](QWidget& modal) { Child<QPushButton>(modal, row.button)->click(); });
    EXPECT_EQ(box.ShowQueryAll("Перезаписать файл?"), row.expected) << row.button;
  }
  EXPECT_EQ(box.btn_YesToAll->text(), QStringLiteral("Да - для всех"));
  EXPECT_EQ(box.btn_NoToAll->text(), QStringLiteral("Нет - для всех"));
  QWidget* focused = nullptr;
  WhenModalShown([&](QWidget& modal) {
    focused = modal.focusWidget();
    SendKey(modal, Qt::Key_Escape);
  });
  // As in the three-button box, both Escape and the first focus land on No and not on Cancel.
  EXPECT_EQ(box.ShowQueryAll("?"), ModalResult::No);
  EXPECT_EQ(focused, box.btn_No);
}

TEST(TextEntryBox, ReturnsTheTrimmedTextOrNothing) {
  Tfrm_editbox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Создать почтовый ящик"));
  EXPECT_EQ(box.lb_00->text(), QStringLiteral("Номер владельца ящика"));

  QWidget* focused = nullptr;
  WhenModalShown([&](QWidget& modal) {
    focused = modal.focusWidget();
    // The spaces around the number check that the returned text is trimmed to "25".
    box.me_01->setText(QStringLiteral("   25 "));
    box.BitBtn1->click();
  });
  EXPECT_EQ(box.AskText("Создать почтовый ящик", "Номер владельца ящика", ""), std::optional<std::string>("25"));
  EXPECT_EQ(focused, box.me_01);

  WhenModalShown([&](QWidget&) { box.BitBtn2->click(); });
  EXPECT_EQ(box.AskText("Пароль", "Новый пароль", "1234"), std::nullopt);
  // Each AskText call sets the title and the label from its first two arguments, replacing what
  // the previous call showed.
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Пароль"));
  EXPECT_EQ(box.lb_00->text(), QStringLiteral("Новый пароль"));
}

TEST(NumberEntryBox, AcceptsDigitsOnly) {
  Tfrm_spec1 box;
  std::optional<std::string> answer;
  WhenModalShown([&](QWidget&) {
    box.me1->setText(QStringLiteral("1"));
    box.me1->setCursorPosition(1);
    struct Key {
      Qt::Key key;
      const char* text;
    };
    // Starting from "1" with the cursor at its end, only the keys 2 and 3 are expected to change
    // the text, giving "123"; the letter, the minus, the backspace and the space leave it as it
    // was.
    for (const Key& key : {Key{Qt::Key_A, "a"}, Key{Qt::Key_Minus, "-"}, Key{Qt::Key_2, "2"},
                           Key{Qt::Key_Backspace, "\b"}, Key{Qt::Key_Space, " "}, Key{Qt::Key_3, "3"}}) {
      SendKey(*box.me1, key.key, QString::fromLatin1(key.text));
    }
    box.BitBtn1->click();
  });
  answer = box.AskNumber("Номер сообщения", 0, 999, 3, "0");
  EXPECT_EQ(answer, std::optional<std::string>("123"));
  EXPECT_EQ(box.mem1->toPlainText(), QStringLiteral("Номер сообщения"));
  // The field's maximum length equals the 3 passed to AskNumber.
  EXPECT_EQ(box.me1->maxLength(), 3);
}

TEST(NumberEntryBox, UpDownStaysWithinTheCallersBounds) {
  Tfrm_spec1 box;
  struct Case {
    const char* start;
    int delta;
    const char* expected;
  };
  box.ud1->SetRange(2, 5);
  // With the range 2 to 5 a step never leaves the range. Stepping up from 5 stays 5 and stepping
  // down from 2 stays 2. An out-of-range 9 stepped down gives 4, and an empty field stepped up
  // gives 3, as if the 9 were first taken as 5 and the empty field as 2.
  for (const Case& row : {Case{"4", +1, "5"}, Case{"5", +1, "5"}, Case{"2", -1, "2"}, Case{"9", -1, "4"},
                          Case{"", +1, "3"}, Case{"3", -1, "2"}}) {
    box.me1->setText(QString::fromLatin1(row.start));
    box.ud1->Step(row.delta);
    EXPECT_EQ(box.me1->text(), QString::fromLatin1(row.expected)) << row.start << " " << row.delta;
  }
  WhenModalShown([&](QWidget&) {
    box.ud1->upButton->click();
    box.ud1->upButton->click();
    box.BitBtn2->click();
  });
  // AskNumber's bounds 0 and 1 replace the 2 to 5 set above, so two up clicks from "0" stop at
  // "1"; cancelling returns nothing yet leaves that text in the field.
  EXPECT_EQ(box.AskNumber("?", 0, 1, 1, "0"), std::nullopt);
  EXPECT_EQ(box.me1->text(), QStringLiteral("1"));
}

TEST(AboutBox, ShowsNameVersionAndPurpose) {
  Tfrm_about box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("О программе"));
  QStringList texts;
  for (QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
  for (const char* expected : {"Quillon", "Версия 1.1.3", "Конфигуратор для автосекретарей серии RM72xUSB"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  }
  // Button1 is the default button, and clicking it ends exec with Accepted.
  EXPECT_TRUE(box.Button1->isDefault());
  WhenModalShown([&](QWidget&) { box.Button1->click(); });
  EXPECT_EQ(box.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace quillon
