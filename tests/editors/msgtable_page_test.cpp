// The message-table page: the six messages with their files, the description with the built-in text,
// browsing a file into the message's own folder (replacing a file of the same name), clearing, the
// player.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "editors/page_fixture.h"
#include "editors/player_buttons.h"
#include "editors/ted_msgtable.h"
#include "editors/voice_file_field.h"

namespace quillon {
namespace {

// Returns an empty array when the file cannot be opened, so the content comparisons below are
// meaningful only because the source file is asserted to exist first.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MsgTablePageTest : public testing::PageTest {
 protected:
  // The recordings folder under the context's temporary folder is created before Show, and Show
  // loads the message table into the page so every test starts with the first message selected.
  MsgTablePageTest() : table(Table("SUBST")), page(pages.MsgTable()) {
    source = context.temp.path() + "/rec/";
    QDir().mkpath(source);
    Show(table);
  }
  // Takes a 1-based message number and a 0-based column; the item must exist, since a missing cell
  // would be dereferenced as null.
  QString Cell(int row, int column) { return page.sg_Messages->item(row - 1, column)->text(); }
  // Clicks the centre of the row's first cell on the viewport, so selection goes through the
  // grid's real mouse handling rather than setCurrentRow.
  void ClickRow(int row) {
    QTest::mouseClick(page.sg_Messages->viewport(), Qt::LeftButton, {},
                      page.sg_Messages->visualItemRect(page.sg_Messages->item(row - 1, 0)).center());
  }

  KT_TABLE& table;
  Ted_msgtable& page;
  QString source;
};

TEST_F(MsgTablePageTest, LoadingSelectsTheFirstMessage) {
  EXPECT_EQ(page.stCaption->text(), QStringLiteral("служебные сообщения"));
  // SelectedMessage counts from 1 while the grid's currentRow counts from 0, so the first message
  // is 1 and row 0.
  EXPECT_EQ(page.SelectedMessage(), 1);
  EXPECT_EQ(page.sg_Messages->currentRow(), 0);
  EXPECT_EQ(page.sg_Messages->horizontalHeaderItem(0)->text(), QStringLiteral("Сообщение"));
  EXPECT_EQ(Cell(1, 0), QStringLiteral("Перед переводом вызова"));
  EXPECT_EQ(Cell(6, 1), QStringLiteral("-"));
  EXPECT_EQ(page.mem_Desc->toPlainText(),
            QStringLiteral("Сообщение, которое выдается пользователю перед переводом вызова.\n\n"
                           "Встроенный текст: отсутствует"));
  EXPECT_EQ(page.CurrentRecord(), table.FindRecord("MsgBeforeXfer"));

  // Selecting another row moves the page's current record and rewrites the description with that
  // message's built-in text.
  ClickRow(5);
  EXPECT_EQ(page.CurrentRecord(), table.FindRecord("MsgLeaveMsgFailed"));
  EXPECT_TRUE(page.mem_Desc->toPlainText().endsWith(QStringLiteral("Встроенный текст: 'Сообщение не записано'")));
}

TEST_F(MsgTablePageTest, BrowsingCopiesIntoTheMessagesFolderAndReplacesAnOldFile) {
  ASSERT_TRUE(testing::WriteWav(source + "hello.wav", 300));
  // The browsed file must land in this message's own folder under the context's messages folder,
  // not beside the source.
  const QString folder = QString::fromStdString(context.messages) + "703/";
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile stale(folder + "hello.wav");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old recording");
  }
  ClickRow(3);
  ASSERT_EQ(page.CurrentRecord(), table.FindRecord("MsgBeforeLeaveMsg"));
  // The queued path is what the fake file chooser hands back when Load is clicked.
  context.chosenFiles.push_back((source + "hello.wav").toStdString());
  QTest::mouseClick(page.voice->bt_Load, Qt::LeftButton);

  // Equal contents prove the stale file of the same name was overwritten, not kept.
  EXPECT_EQ(ReadAll(folder + "hello.wav"), ReadAll(source + "hello.wav"));
  EXPECT_EQ(table.FindRecord("MsgBeforeLeaveMsg")->GetValue(), "hello.wav");
  EXPECT_EQ(Cell(3, 1), QStringLiteral("hello.wav"));
  EXPECT_EQ(page.voice->me_File->text(), QStringLiteral("hello.wav"));
  // On failure the first prompt message is printed, since a refused copy or play would report
  // itself there.
  EXPECT_TRUE(page.voice->mp->isEnabled()) << (prompt.messages.empty() ? "" : prompt.messages[0]);
  EXPECT_EQ(table.State(), KT_TABLE::kStateModified);
}

TEST_F(MsgTablePageTest, ClearingShowsNoFileAndKeepsTheFile) {
  // The value is set before the second Show so the page loads it; the file is written first so the
  // player can be enabled for it.
  ASSERT_TRUE(table.FindRecord("MsgMailboxFull")->SetValue("full.wav"));
  const QString folder = QString::fromStdString(context.messages) + "706/";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(testing::WriteWav(folder + "full.wav"));
  Show(table);
  EXPECT_EQ(Cell(6, 1), QStringLiteral("full.wav"));
  ClickRow(6);
  EXPECT_TRUE(page.voice->mp->isEnabled());

  QTest::mouseClick(page.voice->bt_Clear, Qt::LeftButton);
  EXPECT_EQ(Cell(6, 1), QStringLiteral("-"));
  EXPECT_EQ(page.voice->me_File->text(), QStringLiteral("-"));
  EXPECT_EQ(table.FindRecord("MsgMailboxFull")->GetValue(), "-");
  EXPECT_FALSE(page.voice->mp->isEnabled());
  // Clearing only resets the record to "-"; the file in the message's folder stays on disk.
  EXPECT_TRUE(QFile::exists(folder + "full.wav"));
}

TEST_F(MsgTablePageTest, TheFileNameCannotBeTyped) {
  QLineEdit* name = page.voice->me_File;
  // The name field accepts no typing: after typing, it still shows "-".
  testing::FocusOn(name);
  testing::Type(name, QStringLiteral("abc"));
  EXPECT_EQ(name->text(), QStringLiteral("-"));
}

}  // namespace
}  // namespace quillon
