// The mailbox page: a free mailbox offers only its creation; creating gives it an owner and the first
// password, deleting frees it and keeps the rest; the greeting keeps a file already in its folder; the
// copy list offers only the other mailboxes in use and never copies owner number and password.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "editors/page_fixture.h"
#include "editors/player_buttons.h"
#include "editors/ted_mailbox.h"
#include "editors/voice_file_field.h"

namespace quillon {
namespace {

using testing::FocusOn;
using testing::Type;

// Fixture for the mailbox page. It adds a line edit outside the page, so that tests can move focus
// off a page field, and a field's typed value is stored when focus leaves it.
class MailboxPageTest : public testing::PageTest {
 protected:
  // spare is owned by host and placed in its layout, so it is shown and can take focus.
  MailboxPageTest() : page(pages.Mailbox()) {
    spare = new QLineEdit(&host);
    host.layout()->addWidget(spare);
  }
  // Looks up the table named after the mailbox number; for example, k = 3 gives "MAILBOX(3)".
  KT_TABLE& Mailbox(int k) { return Table("MAILBOX(" + std::to_string(k) + ")"); }
  // The record is dereferenced without a check, so key must be a record the mailbox table has.
  std::string Stored(int k, const char* key) { return Mailbox(k).FindRecord(key)->GetValue(); }
  // The owner is queued before the click because the create button asks for it while handling the
  // click. Every later check in a test reads what that answer produced.
  void Create(int k, const std::string& owner) {
    Show(Mailbox(k));
    prompt.texts.push_back(owner);
    QTest::mouseClick(page.bt_CreateMailbox, Qt::LeftButton);
  }
  // The item texts of the copy list, top to bottom, so a test can compare the whole list at once.
  QStringList CopyEntries() {
    QStringList entries;
    for (int i = 0; i < page.cb_Copy->count(); ++i) entries << page.cb_Copy->itemText(i);
    return entries;
  }

  Ted_mailbox& page;
  QLineEdit* spare;
};

TEST_F(MailboxPageTest, AFreeMailboxOffersOnlyItsCreation) {
  Show(Mailbox(0));
  EXPECT_EQ(page.stCaption->text(), QStringLiteral("ящик 0: свободен"));
  EXPECT_TRUE(page.bt_CreateMailbox->isVisible());
  EXPECT_EQ(page.bt_CreateMailbox->text(), QStringLiteral("Создать почтовый ящик"));
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{page.PageControl1, page.bt_DeleteMailbox, page.cb_Copy, page.lb_Copy}) {
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  }
}

// The password is the owner number cut to ten digits. "201" stays "201", while the twelve-digit
// "123456789012" gives "1234567890". Every case also expects the caption, the tree caption, the
// selection, four tabs and a disabled owner field.
TEST_F(MailboxPageTest, CreatingGivesTheOwnerAndAPasswordOfAtMostTenDigits) {
  struct Case {
    int mailbox;
    const char* owner;
    const char* password;
  } cases[] = {{0, "201", "201"}, {5, "123456789012", "1234567890"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    Create(c.mailbox, c.owner);
    const QString caption = QStringLiteral("ящик %1: %2").arg(c.mailbox).arg(QString::fromLatin1(c.owner));
    EXPECT_EQ(prompt.questions.back(), "Создать почтовый ящик");
    EXPECT_EQ(Stored(c.mailbox, "OwnerNum"), c.owner);
    EXPECT_EQ(Stored(c.mailbox, "Pwd"), c.password);
    EXPECT_EQ(page.stCaption->text(), caption);
    ASSERT_FALSE(tree.captions.empty());
    EXPECT_EQ(tree.captions.back(), caption.toStdString());
    ASSERT_FALSE(context.selected.empty());
    EXPECT_EQ(context.selected.back(), &Mailbox(c.mailbox));
    EXPECT_TRUE(page.PageControl1->isVisible());
    EXPECT_EQ(page.PageControl1->count(), 4);
    EXPECT_TRUE(page.bt_DeleteMailbox->isVisible());
    EXPECT_FALSE(page.bt_CreateMailbox->isVisible());
    EXPECT_EQ(page.me_01->text(), QString::fromLatin1(c.owner));
    EXPECT_FALSE(page.me_01->isEnabled());
    EXPECT_EQ(page.me_02->text(), QString::fromLatin1(c.password));
  }
}

// Nothing is modified: the owner stays "-" and the table is not marked.
TEST_F(MailboxPageTest, CancellingTheCreationLeavesTheMailboxFree) {
  Show(Mailbox(2));
  QTest::mouseClick(page.bt_CreateMailbox, Qt::LeftButton);  // no answer scripted: cancelled
  EXPECT_EQ(Stored(2, "OwnerNum"), "-");
  EXPECT_FALSE(page.PageControl1->isVisible());
  EXPECT_EQ(Mailbox(2).State(), KT_TABLE::kStateNotMarked);
}

// An owner with a letter is refused with a message naming OwnerNum. The owner stays "-", the
// password stays "00", and the page still shows only creation.
TEST_F(MailboxPageTest, ARefusedOwnerNumberLeavesTheMailboxFree) {
  Create(2, "20x1");
  EXPECT_EQ(Stored(2, "OwnerNum"), "-");
  EXPECT_EQ(Stored(2, "Pwd"), "00");
  ASSERT_FALSE(prompt.messages.empty());
  EXPECT_NE(prompt.messages[0].find("OwnerNum"), std::string::npos);
  EXPECT_TRUE(page.bt_CreateMailbox->isVisible());
  EXPECT_FALSE(page.PageControl1->isVisible());
  EXPECT_EQ(page.stCaption->text(), QStringLiteral("ящик 2: свободен"));
}

// Deleting frees only the owner. The limit typed before the delete ("25") and the loaded greeting
// survive, and they reappear when the mailbox is created again with a new owner.
TEST_F(MailboxPageTest, DeletingFreesTheMailboxAndCreatingAgainShowsItsSettings) {
  ASSERT_TRUE(testing::WriteWav(context.temp.path() + "/greet.wav"));
  Create(1, "201");
  page.PageControl1->setCurrentIndex(0);
  // The limit is typed into the field and stored only when focus moves to spare.
  FocusOn(page.me_03);
  page.me_03->clear();
  Type(page.me_03, QStringLiteral("25"));
  FocusOn(spare);
  page.PageControl1->setCurrentIndex(1);
  // The scripted file choice must be queued before the load click, which asks for it.
  context.chosenFiles.push_back(context.temp.path().toStdString() + "/greet.wav");
  QTest::mouseClick(page.voice->bt_Load, Qt::LeftButton);
  ASSERT_EQ(Stored(1, "Greet"), "greet.wav");
  ASSERT_EQ(Stored(1, "MaxSizeMin"), "25");

  // Answers are used in order: the first delete is refused and changes nothing, and the second
  // goes ahead.
  prompt.answers = {ModalResult::No, ModalResult::Yes};
  QTest::mouseClick(page.bt_DeleteMailbox, Qt::LeftButton);
  EXPECT_EQ(Stored(1, "OwnerNum"), "201");
  QTest::mouseClick(page.bt_DeleteMailbox, Qt::LeftButton);
  EXPECT_EQ(prompt.questions.back(), "Ящик будет удален. Продолжить?");
  EXPECT_EQ(Stored(1, "OwnerNum"), "-");
  EXPECT_EQ(Stored(1, "MaxSizeMin"), "25");
  EXPECT_EQ(page.stCaption->text(), QStringLiteral("ящик 1: свободен"));
  EXPECT_EQ(tree.captions.back(), "ящик 1: свободен");
  EXPECT_FALSE(page.PageControl1->isVisible());
  EXPECT_TRUE(page.bt_CreateMailbox->isVisible());

  // The re-created mailbox gets owner 305, so its password shows 305 while the other settings keep
  // their old values.
  prompt.texts.push_back("305");
  QTest::mouseClick(page.bt_CreateMailbox, Qt::LeftButton);
  EXPECT_EQ(page.me_03->text(), QStringLiteral("25"));
  EXPECT_EQ(page.voice->me_File->text(), QStringLiteral("greet.wav"));
  EXPECT_EQ(page.me_02->text(), QStringLiteral("305"));
}

// A file of the same name already sits in the folder the page loads into. Its size is taken before
// the load, so the test can show that loading a different file of that name left it untouched.
TEST_F(MailboxPageTest, ABrowsedGreetingKeepsAFileOfTheSameNameInItsFolder) {
  Create(4, "404");
  const QString folder = QString::fromStdString(context.messages) + "60410/";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(testing::WriteWav(folder + "greet.wav", 500));
  ASSERT_TRUE(testing::WriteWav(context.temp.path() + "/greet.wav", 100));
  QFile kept(folder + "greet.wav");
  const qint64 keptSize = kept.size();

  page.PageControl1->setCurrentIndex(1);
  context.chosenFiles.push_back(context.temp.path().toStdString() + "/greet.wav");
  QTest::mouseClick(page.voice->bt_Load, Qt::LeftButton);
  EXPECT_EQ(Stored(4, "Greet"), "greet.wav");
  EXPECT_EQ(QFile(folder + "greet.wav").size(), keptSize);
  EXPECT_TRUE(page.voice->mp->isEnabled());
}

// Starts with a single mailbox in use, so the copy list is empty and both it and its label are
// disabled.
TEST_F(MailboxPageTest, TheCopyListOffersOnlyOtherMailboxesInUse) {
  Create(1, "201");
  EXPECT_TRUE(CopyEntries().isEmpty());  // nothing else in use
  EXPECT_FALSE(page.cb_Copy->isEnabled());
  EXPECT_FALSE(page.lb_Copy->isEnabled());

  Create(3, "305");
  Create(6, "777");
  // Showing mailbox 1 again rebuilds the list, which must now hold mailboxes 3 and 6 and no entry
  // selected (index -1).
  Show(Mailbox(1));
  EXPECT_EQ(CopyEntries(), (QStringList{QStringLiteral("ящик 3: 305"), QStringLiteral("ящик 6: 777")}));
  EXPECT_TRUE(page.cb_Copy->isEnabled());
  EXPECT_EQ(page.cb_Copy->currentIndex(), -1);
}

// Mailbox 3 gets a non-default value for each setting, and mailbox 1 is set back to not marked.
// That way the modified state seen after the copy comes from the copy itself.
TEST_F(MailboxPageTest, CopyingTakesEverySettingButOwnerAndPassword) {
  Create(3, "305");
  const std::pair<const char*, const char*> settings[] = {
      {"Pwd", "9999"},        {"MaxSizeMin", "120"}, {"DaysToKeep", "30"},         {"AutoRemoveOld", "1"},
      {"Greet", "hi.wav"},    {"AnnounceMode", "2"}, {"AnnouncePhone", "5551234"}, {"CallFwdMode", "1"},
      {"CallFwdNum", "8800"},
  };
  for (const auto& [key, value] : settings) ASSERT_TRUE(Mailbox(3).FindRecord(key)->SetValue(value)) << key;
  Create(1, "201");
  Mailbox(1).SetState(KT_TABLE::kStateNotMarked);

  prompt.answers = {ModalResult::Yes};
  // The signal is emitted directly to stand for a user picking that entry in the list.
  emit page.cb_Copy->textActivated(QStringLiteral("ящик 3: 305"));
  EXPECT_EQ(prompt.questions.back(), "Копировать данные из ящика 3: 305 в ящик 1?");
  // Records are paired by position j, so both mailbox tables must list their records in the same
  // order.
  for (int j = 0; j < Mailbox(3).RecordCount(); ++j) {
    const std::string key = Mailbox(3).KeyAt(j);
    if (key == "OwnerNum" || key == "Pwd") continue;
    EXPECT_EQ(Mailbox(1).RecordAt(j)->GetValue(), Mailbox(3).RecordAt(j)->GetValue()) << key;
  }
  // Owner and password keep mailbox 1's own "201", while the fields on screen show the copied
  // values.
  EXPECT_EQ(Stored(1, "OwnerNum"), "201");
  EXPECT_EQ(Stored(1, "Pwd"), "201");
  EXPECT_EQ(Mailbox(1).State(), KT_TABLE::kStateModified);
  EXPECT_EQ(page.me_03->text(), QStringLiteral("120"));
  EXPECT_TRUE(page.rg_30.group->button(1)->isChecked());
}

}  // namespace
}  // namespace quillon
