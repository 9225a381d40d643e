/*
 * Exercises the main window's file commands through the fixture's scripted dialogs and prompts:
 * New, Open, Save, Save As, the recent-file menu and closing. Answers are queued in dialogs and
 * prompt beforehand. The test then checks the files on disk, the window's state and current file,
 * and every message and question shown. One fixture can start several windows in turn. The
 * recorded dialogs and prompts carry over between those windows unless a test clears them, and
 * recent files persist across a restart.
 */
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "../model/failing_disk.h"
#include "model/kt_table.h"
#include "schema/database.h"
#include "schema/settings_file.h"
#include "shell/database_tree_view.h"
#include "shell_fixture.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ShellFixture;
using testing::WriteFile;

// The question the window asks before a command would drop unsaved changes; the tests compare it
// with each recorded query.
constexpr char kSaveQuery[] = "База настроек не сохранена. Сохранить?";

class FileCommandsTest : public ShellFixture {
 protected:
  // Toggling a mark on the subst table is enough to make the window Modified; the assertion stops
  // the test if it is not.
  void MakeModified() {
    window_->CurrentDatabase()->subst->ToggleMark();
    ASSERT_EQ(window_->State(), ShellState::Modified);
  }
};

TEST_F(FileCommandsTest, SaveAsFromTheUntitledDatabaseCarriesItsMessagesFolder) {
  Tfrm_main& window = StartWindow();
  const fs::path untitledFolder = window.MessagesFolder();
  // An untitled database keeps its voice files in noname.messages under the temporary root's
  // quillon folder, and a file written there has to travel with Save As.
  ASSERT_EQ(untitledFolder, TemporaryRoot() / "quillon" / "noname.messages" / "");
  WriteFile(untitledFolder / "701" / "greeting.wav", "RIFF");
  MakeModified();

  const fs::path target = Root() / "office" / "a.qcf";
  fs::create_directories(target.parent_path());
  dialogs.saveAnswers.push_back(target);
  window.bt_Save->click();  // untitled: the tool-bar button saves as

  ASSERT_EQ(dialogs.saveAsked, 1);
  // Save As offers noname.qcf in the documents folder, not in the working folder where the
  // untitled database lives.
  EXPECT_EQ(dialogs.savePresets.front(), DocumentsFolder() / "noname.qcf");
  EXPECT_TRUE(fs::exists(target));
  // The messages folder is named after the target file, so a.qcf gets a.messages beside it, and
  // the folder is copied rather than moved.
  EXPECT_EQ(ReadFile(Root() / "office" / "a.messages" / "701" / "greeting.wav"), "RIFF");
  EXPECT_TRUE(fs::exists(untitledFolder / "701" / "greeting.wav")) << "the old folder stays as it was";
  EXPECT_EQ(window.CurrentFile(), target);
  EXPECT_FALSE(window.Untitled());
  EXPECT_EQ(window.State(), ShellState::Clean);
  EXPECT_EQ(window.CurrentDatabase()->root->KT_TYPE::GetDescription(), "База настроек: a.qcf");
  EXPECT_TRUE(prompt.messages.empty());

  // Titled now: the menu's Save is offered once something changes, and writes in place.
  window.CurrentDatabase()->extTable->ToggleMark();
  EXPECT_TRUE(window.mn_Save->isEnabled());
  // Removing the file shows that Save writes it again, and the unchanged saveAsked shows that no
  // dialog was opened for it.
  fs::remove(target);
  window.mn_Save->trigger();
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(dialogs.saveAsked, 1);
  EXPECT_EQ(window.State(), ShellState::Clean);
}

TEST_F(FileCommandsTest, OpeningAFileOfAnUnknownConfigurationIsRefused) {
  Tfrm_main& window = StartWindow();
  // An unknown configuration number, a number that is not a number and a file without the
  // device-information section all get the same refusal; a ConfigID of 58 opens in the tests
  // below.
  for (const char* content : {"[DEVICEINFO]\r\nConfigID=57\r\n", "[DEVICEINFO]\r\nConfigID=5x\r\n", "[SUBST]\r\n"}) {
    SCOPED_TRACE(content);
    prompt.messages.clear();
    const fs::path file = Root() / "other.qcf";
    WriteFile(file, content);
    dialogs.openAnswers.push_back(file);
    window.Open();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{kUnknownConfigurationMessage});
    EXPECT_EQ(window.State(), ShellState::NoDatabase);
    EXPECT_EQ(window.kt_treeview->topLevelItemCount(), 0);
    // The refusal leaves no database at all: the tree is empty and Save As is not offered.
    EXPECT_FALSE(window.mn_SaveAs->isEnabled());
  }
}

TEST_F(FileCommandsTest, NewWritesTheFileAndOpenReadsItBack) {
  Tfrm_main& window = StartWindow();
  const fs::path file = Root() / "new.qcf";
  dialogs.saveAnswers.push_back(file);
  window.New();
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(window.State(), ShellState::Clean);
  EXPECT_FALSE(window.Untitled());
  EXPECT_EQ(window.kt_treeview->topLevelItem(0)->text(0), QStringLiteral("База настроек: new.qcf"));

  dialogs.openAnswers.push_back(file);
  window.Open();
  EXPECT_EQ(window.State(), ShellState::Clean);
  EXPECT_EQ(window.CurrentFile(), file);
  // Opening sets the messages folder to the one derived from the file's path.
  EXPECT_EQ(window.MessagesFolder(), MessagesFolderOf(file));
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(FileCommandsTest, SaveQueryAnswers) {
  struct Case {
    ModalResult answer;
    int saveDialogs;  // Save As (for Yes: the database is untitled) and New's own dialog
    bool goesOn;
  };
  for (const Case& row :
       {Case{ModalResult::Cancel, 0, false}, Case{ModalResult::No, 1, true}, Case{ModalResult::Yes, 2, true}}) {
    SCOPED_TRACE(static_cast<int>(row.answer));
    // Each row starts a fresh window in the same fixture, so the recorded dialogs and queries are
    // reset for it.
    dialogs = {};
    prompt.queries.clear();
    Tfrm_main& window = StartWindow();
    MakeModified();
    prompt.queryAnswers.push_back(row.answer);
    window.New();  // every dialog is cancelled
    EXPECT_EQ(prompt.queries, std::vector<std::string>{kSaveQuery});
    EXPECT_EQ(dialogs.saveAsked, row.saveDialogs);
    // With every dialog cancelled the old database stays, still Modified, whatever the answer.
    EXPECT_EQ(window.State(), ShellState::Modified);
  }
}

TEST_F(FileCommandsTest, CloseQueryKeepsTheWindowOnlyWhenCancelled) {
  for (ModalResult answer : {ModalResult::Cancel, ModalResult::No}) {
    Tfrm_main& window = StartWindow();
    ShowWindow();
    MakeModified();
    prompt.queryAnswers.push_back(answer);
    window.mn_Exit->trigger();
    // Cancel keeps the window open, while No closes it without saving.
    EXPECT_EQ(window.isVisible(), answer == ModalResult::Cancel);
  }
  // Nothing to save: no question.
  prompt.queries.clear();
  Tfrm_main& window = StartWindow();
  ShowWindow();
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(prompt.queries.empty());
}

TEST_F(FileCommandsTest, FailedSaveAsKeepsTheDatabaseWithItsOldFile) {
  Tfrm_main& window = StartWindow();
  MakeModified();
  const fs::path before = window.CurrentFile();
  // The folder does not exist, so the write fails with one message, and the database keeps its
  // untitled file and description.
  dialogs.saveAnswers.push_back(Root() / "missing" / "folder" / "x.qcf");
  window.SaveAs();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(window.State(), ShellState::Modified);
  EXPECT_EQ(window.CurrentFile(), before);
  EXPECT_TRUE(window.Untitled());
  EXPECT_EQ(window.CurrentDatabase()->root->KT_TYPE::GetDescription(), "База настроек: noname.qcf");
}

TEST_F(FileCommandsTest, UntitledSaveAsStartsOutsideTheWorkingFolderAndRefusesAPlaceInsideIt) {
  Tfrm_main& window = StartWindow();
  MakeModified();
  const fs::path working = TemporaryRoot() / "quillon";
  const fs::path outside = Root() / "office" / "a.qcf";
  fs::create_directories(outside.parent_path());
  // Accepting the old preset as it stood, then a sub-folder of the working folder, then a good place.
  dialogs.saveAnswers = {working / "noname.qcf", working / "noname.messages" / "b.qcf", outside};
  window.SaveAs();

  ASSERT_EQ(dialogs.saveAsked, 3);
  EXPECT_EQ(dialogs.savePresets.front(), DocumentsFolder() / "noname.qcf");
  EXPECT_EQ(prompt.messages, std::vector<std::string>(2, kWorkingFolderRefused));
  EXPECT_FALSE(fs::exists(working / "noname.qcf"));
  EXPECT_EQ(window.CurrentFile(), outside);
  EXPECT_EQ(window.State(), ShellState::Clean);

  // The next untitled database starts where the user saved last; cancelling the refusal keeps it modified.
  Tfrm_main& next = StartWindow();
  MakeModified();
  prompt.messages.clear();
  dialogs.saveAnswers = {working / "x.qcf"};
  next.SaveAs();
  // The preset now uses the folder of the last successful save. With no more answers queued, the
  // dialog after the refusal is cancelled and nothing is written.
  EXPECT_EQ(dialogs.savePresets.back(), outside.parent_path() / "noname.qcf");
  EXPECT_EQ(prompt.messages, std::vector<std::string>{kWorkingFolderRefused});
  EXPECT_TRUE(next.Untitled());
  EXPECT_EQ(next.State(), ShellState::Modified);
  EXPECT_FALSE(fs::exists(working / "x.qcf"));
}

TEST_F(FileCommandsTest, RecentFilesSurviveARestartAndOpenFromTheMenu) {
  std::vector<fs::path> files;
  for (int i = 0; i < 10; ++i) {
    files.push_back(Root() / ("base" + std::to_string(i) + ".qcf"));
    StartWindow();
    dialogs.saveAnswers.push_back(files.back());
    window_->New();
    ASSERT_TRUE(fs::exists(files.back()));
  }
  Tfrm_main& window = StartWindow();  // a restart
  const QList<QAction*> entries = window.mn_Recent->actions();
  // Ten files were made but the menu keeps eight, newest first: &1 is files[9] and &8 is files[2],
  // while files[0] and files[1] dropped off.
  ASSERT_EQ(entries.size(), 8);
  EXPECT_EQ(entries.front()->text(), QStringLiteral("&1 ") + QString::fromStdString(files[9].string()));
  EXPECT_EQ(entries.back()->text(), QStringLiteral("&8 ") + QString::fromStdString(files[2].string()));
  EXPECT_EQ(dialogs.openAsked, 0);

  // Opening files[8] from the menu moves it to the front, so the list reads 8, 9, 7 down to 2, and
  // the open dialog then starts in that file's folder.
  entries[1]->trigger();
  EXPECT_EQ(window.CurrentFile(), files[8]);
  EXPECT_EQ(window.mn_Recent->actions().front()->text(),
            QStringLiteral("&1 ") + QString::fromStdString(files[8].string()));
  window.Open();
  EXPECT_EQ(dialogs.openFolders.back(), Root());

  // A file that has gone is reported and taken off the list.
  fs::remove(files[7]);
  // After the reorder, entry 2 is files[7], which was just removed: the message names its path,
  // the current file stays files[8] and the list shrinks to seven.
  window.mn_Recent->actions()[2]->trigger();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages.front().find(files[7].string()), std::string::npos);
  EXPECT_EQ(window.CurrentFile(), files[8]);
  EXPECT_EQ(window.mn_Recent->actions().size(), 7);
}

TEST_F(FileCommandsTest, OpeningTellsInOneBoxWhatTheFileHolds) {
  Tfrm_main& window = StartWindow();
  const fs::path file = Root() / "edited.qcf";
  // UTF-8 (as an editor leaves it), a key written twice and a device-information value refused.
  WriteFile(file,
            "[SYSPARAM]\nisVisible=1\nDTMFLenMs=100\nDTMFLenMs=300\n[MENUS]\nisVisible=1\n[MENU(3)]\nisVisible=1\n"
            "Desc='Главное меню'\n[DEVICEINFO]\nConfigID=58\nSerialNum=x\n");
  dialogs.openAnswers.push_back(file);
  window.Open();
  // The file still opens Clean, and for the repeated DTMFLenMs the first value, 100, is the one
  // read.
  EXPECT_EQ(window.State(), ShellState::Clean);
  EXPECT_EQ(window.CurrentDatabase()->FindTable("MENU(3)")->FindRecord("Desc")->GetDisplayText(), "Главное меню");
  EXPECT_EQ(window.CurrentDatabase()->sysParam->FindRecord("DTMFLenMs")->GetValue(), "100");
  ASSERT_EQ(prompt.messages.size(), 1u);
  // All three findings arrive in a single message headed by the file name, one line each.
  EXPECT_EQ(prompt.messages.front(),
            "Файл edited.qcf:\n"
            "Файл в кодировке UTF-8; он будет сохранён в кодировке Windows-1251\n"
            "Ключ DTMFLenMs в секции [SYSPARAM] повторяется (строка 4); читается первый, повтор не читается\n"
            "[DEVICEINFO] SerialNum (Серийный номер устройства) : 'x' is not a valid integer value");

  // The same from the command line at start; a clean file says nothing.
  prompt.messages.clear();
  StartWindow({file.string()});
  EXPECT_EQ(prompt.messages.size(), 1u);
  prompt.messages.clear();
  WriteFile(Root() / "clean.qcf", "[DEVICEINFO]\r\nConfigID=58\r\n");
  // The clean file has CRLF line ends and ConfigID 58, and it produces no message at all.
  StartWindow({(Root() / "clean.qcf").string()});
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(FileCommandsTest, AFailedWriteKeepsTheOldFileAndTheWindowModified) {
  testing::FailingDisk disk;
  // The failing disk is set before the window starts so that the window's writes go through it;
  // New still succeeds because no budget is set yet.
  diskCalls = &disk;
  Tfrm_main& window = StartWindow();
  const fs::path file = Root() / "office.qcf";
  dialogs.saveAnswers.push_back(file);
  window.New();
  ASSERT_EQ(window.State(), ShellState::Clean);
  const std::string before = ReadFile(file);

  disk.writeBudget = 100;  // the disk fills up during the next save
  MakeModified();
  window.mn_Save->trigger();
  EXPECT_EQ(window.State(), ShellState::Modified);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages.front(), "Невозможно сохранить файл " + file.string() + ": No space left on device");
  // The failed save leaves the earlier file exactly as it was and the window Modified.
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(window.CurrentFile(), file);

  // Save As onto a full disk: the database keeps its old file.
  prompt.messages.clear();
  dialogs.saveAnswers.push_back(Root() / "copy.qcf");
  window.SaveAs();
  EXPECT_EQ(window.State(), ShellState::Modified);
  EXPECT_EQ(window.CurrentFile(), file);
  EXPECT_FALSE(fs::exists(Root() / "copy.qcf"));
  // A failed Save As leaves neither the new file nor its messages folder behind.
  EXPECT_FALSE(fs::exists(Root() / "copy.messages"));
  EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(FileCommandsTest, SaveAsWhoseMessagesFolderFailsGoesWithTheWrittenFile) {
  Tfrm_main& window = StartWindow();
  const fs::path untitledFolder = window.MessagesFolder();
  MakeModified();
  const fs::path target = Root() / "a.qcf";
  // A plain file named a.messages stands where the messages folder has to be created.
  WriteFile(Root() / "a.messages", "a plain file in the way");
  dialogs.saveAnswers.push_back(target);
  window.SaveAs();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages.front(), std::string(kCannotCreateFolderMessage) + (Root() / "a.messages" / "").string());
  EXPECT_TRUE(fs::exists(target));
  // The written file becomes current and the database is no longer untitled, yet the window stays
  // Modified.
  EXPECT_EQ(window.CurrentFile(), target);
  EXPECT_FALSE(window.Untitled());
  EXPECT_EQ(window.MessagesFolder(), untitledFolder);  // the voice files are still there
  EXPECT_EQ(window.State(), ShellState::Modified);
}

}  // namespace
}  // namespace quillon
