// The backup, compare and restore commands of the main window, on the demo device: the backup rows of a
// write, the differences window and its mark button, the list of the device's backups.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "backup/backup_store.h"
#include "devicelink/settings_drivers.h"
#include "model/device_configuration.h"
#include "schema/database.h"
#include "schema/settings_file.h"
#include "shell/application_windows.h"
#include "shell/backup_commands.h"
#include "shell/compare_window.h"
#include "shell/demo_device.h"
#include "shell/frm_read.h"
#include "shell/message_dialog.h"
#include "shell/restore_window.h"
#include "shell/write_backup.h"
#include "sim_fixture.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// The demo device's serial number.
constexpr const char* kSerial = "2400117";

// The whole program on private folders, its demo device started, its backups in a folder of its own.
struct BackupProgram {
  // Both the temporary root and the working directory are the private folder, and the device runs
  // as the simulator, so a run touches no real device or shared files.
  BackupProgram() {
    ShellEnvironment environment;
    environment.temporaryRoot = folder.path().toStdString();
    environment.currentDirectory = folder.path().toStdString();
    DeviceOptions options;
    options.simulator = true;
    windows = std::make_unique<ApplicationWindows>(environment, std::move(options));
    QString error;
    // On failure, the device start reports why in error, which is printed by the expectation.
    started = windows->Devices().Start(&error);
    EXPECT_TRUE(started) << error.toStdString();
    main().OpenStartupDatabase();
    // Backups are written to the private backups folder, so ListBackups counts only what this test
    // made.
    backups().WriteStep().folder = Backups();
    // Backups before writing are switched on; the first test switches them off and then back on.
    SetBackupBeforeWriteEnabled(true);
  }
  Tfrm_main& main() { return windows->MainWindow(); }
  Database& database() { return *main().CurrentDatabase(); }
  Tfrm_read& transfer() { return windows->Devices().TransferWindow(); }
  BackupCommands& backups() { return windows->Backups(); }
  fs::path Backups() const { return fs::path(folder.path().toStdString()) / "backups"; }
  // The tables the next Write would send.
  std::vector<std::string> Marked() {
    std::vector<TransferEntry> list;
    main().fillMarkList(main().ItemOf(*database().root), list);
    std::vector<std::string> names;
    for (const TransferEntry& entry : list) names.push_back(entry.table->GetName());
    return names;
  }

  // Declared before windows, so the folder is created first and removed only after the windows
  // have been destroyed.
  QTemporaryDir folder;
  std::unique_ptr<ApplicationWindows> windows;
  bool started = false;
};

// Presses "Да" on every question box that comes up, keeping their texts.
class YesToQuestions {
 public:
  // Every 10 ms the active modal widget is checked; only a visible MessageDialog is handled.
  YesToQuestions() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      // Each handled dialog's text is kept, including dialogs that are closed without a Yes.
      texts << dialog->lbl_Text->text();
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Ampersands are removed because a shortcut marker may be part of the button's text; only
        // a visible button counts.
        if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Да") && button->isVisible()) {
          button->click();
          return;
        }
      }
      // A dialog without a visible Yes button is closed, so a test cannot hang on it.
      dialog->close();
    });
    timer_.start();
  }
  QStringList texts;

 private:
  // The timer belongs to the object, so polling stops when the object goes out of scope.
  QTimer timer_;
};

// Writes the marked tables from the transfer window; the grid's rows as they stood at the end.
QStringList WriteMarked(BackupProgram& program) {
  // Each row is kept as the grid's column 1 and column 2 joined with "=", as they stood when the
  // write had finished.
  QStringList rows;
  Scenario scenario;
  // The steps are set up first: click Write once the transfer window shows, then read the grid and
  // click Ready once the write is done.
  scenario.When([&] { return program.transfer().isVisible(); }, [&] { Click(Button(program.transfer(), "bt_Write")); })
      .When([&] { return program.transfer().UiState() == Tfrm_read::usWriteDone; },
            [&] {
              Tfrm_read& t = program.transfer();
              const QTableWidget* grid = Widget<QTableWidget>(t, "grd");
              for (int r = 0; r < grid->rowCount(); ++r)
                rows << grid->item(r, 1)->text() + "=" + grid->item(r, 2)->text();
              Click(Button(t, "bt_Ready"));
            });
  // The write is started from the main window's button; Done fails the expectation if the steps
  // did not happen.
  program.main().bt_Write->click();
  EXPECT_TRUE(scenario.Done());
  return rows;
}

TEST(BackupWindows, AWriteShowsItsBackupAsRowsOfItsOwnUnlessTurnedOff) {
  BackupProgram program;
  ASSERT_TRUE(program.started);
  program.main().bt_Connect->click();
  ASSERT_TRUE(program.main().Connected());
  // Only the system parameters are marked, so the write itself adds one row.
  program.database().sysParam->ToggleMark();

  const QStringList rows = WriteMarked(program);
  const std::size_t leaves = program.database().LeafTables().size();
  // A backup row for each leaf table of the database, plus one row for the written table.
  ASSERT_EQ(rows.size(), static_cast<int>(leaves) + 1);
  for (int r = 0; r < static_cast<int>(leaves); ++r) {
    EXPECT_TRUE(rows[r].startsWith(QStringLiteral("Резервная копия: ")) && rows[r].endsWith("=OK")) << r;
  }
  EXPECT_TRUE(rows.back().endsWith("=OK"));
  // The write made exactly one backup file for the demo device's serial number.
  EXPECT_EQ(ListBackups(program.Backups(), kSerial).size(), 1u);

  // Triggering the menu entry turns the backup off; the write then gives only its own row and no
  // new backup file.
  program.backups().mn_BackupBeforeWrite->trigger();  // off
  EXPECT_FALSE(BackupBeforeWriteEnabled());
  // The first write may have cleared the mark, and ToggleMark would unmark a marked table, so it
  // is toggled only when unmarked.
  if (program.database().sysParam->State() == KT_TABLE::kStateNotMarked) program.database().sysParam->ToggleMark();
  EXPECT_EQ(WriteMarked(program).size(), 1);
  EXPECT_EQ(ListBackups(program.Backups(), kSerial).size(), 1u);
  // Switches the backup back on, so it is left enabled after the test.
  SetBackupBeforeWriteEnabled(true);
}

TEST(BackupWindows, CompareWithFileListsTheChangedFieldAndMarksExactlyTheDifferingTables) {
  BackupProgram program;
  ASSERT_TRUE(program.started);
  // Something marked before: the button leaves only the differing tables marked.
  program.database().LeafTables().back()->ToggleMark();
  auto other = AssembleDatabase("other.qcf", DefaultConfiguration());
  ASSERT_TRUE(other->sysParam->FindRecord("DTMFLenMs")->SetValue("120"));
  ASSERT_TRUE(other->FindTable("MENU(1)")->FindRecord("Desc")->SetValue("Office"));
  const fs::path path = fs::path(program.folder.path().toStdString()) / "other.qcf";
  SaveDatabaseFile(*other, path);
  // The file chooser is replaced so the compare opens the saved file without a dialog.
  program.backups().chooseFile = [&] { return QString::fromStdString(path.string()); };

  Tfrm_compare& window = program.backups().CompareWindow();
  Scenario scenario;
  // Close is clicked only once Mark has disabled itself, which shows that the marking ran.
  scenario.When([&] { return window.isVisible(); }, [&] { Click(window.bt_Mark); })
      .When([&] { return !window.bt_Mark->isEnabled(); }, [&] { Click(window.bt_Close); });
  program.backups().mn_CompareFile->trigger();
  ASSERT_TRUE(scenario.Done());

  // One top-level item per differing table; the children list the fields, with the key in column 1
  // and the other side's value in column 3.
  ASSERT_EQ(window.tv_Differences->topLevelItemCount(), 2);
  QTreeWidgetItem* sysparam = window.tv_Differences->topLevelItem(0);
  EXPECT_EQ(sysparam->text(0).toStdString(), program.database().sysParam->GetDescription());
  ASSERT_EQ(sysparam->childCount(), 1);
  EXPECT_EQ(sysparam->child(0)->text(1), QStringLiteral("DTMFLenMs"));
  EXPECT_EQ(sysparam->child(0)->text(3), QStringLiteral("120"));
  EXPECT_EQ(window.tv_Differences->headerItem()->text(3), QStringLiteral("other.qcf"));
  // Exactly the two differing tables are marked afterwards.
  EXPECT_EQ(program.Marked(), (std::vector<std::string>{"SYSPARAM", "MENU(1)"}));
}

TEST(BackupWindows, CompareWithDeviceListsAFieldChangedInTheFile) {
  BackupProgram program;
  ASSERT_TRUE(program.started);
  // The change is made in the open database, so against the device it is the file's side that
  // differs.
  ASSERT_TRUE(program.database().sysParam->FindRecord("DTMFLenMs")->SetValue("120"));
  Tfrm_compare& window = program.backups().CompareWindow();
  Scenario scenario;
  scenario.When([&] { return window.isVisible(); }, [&] { Click(window.bt_Close); });
  // The device compare connects by itself, which the Connected check confirms afterwards.
  program.backups().mn_CompareDevice->trigger();  // connects first
  ASSERT_TRUE(scenario.Done());
  EXPECT_TRUE(program.main().Connected());
  ASSERT_EQ(window.tv_Differences->topLevelItemCount(), 1);
  QTreeWidgetItem* field = window.tv_Differences->topLevelItem(0)->child(0);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(1), QStringLiteral("DTMFLenMs"));
  // Column 2 holds the open file's value, and the header of column 3 names the device.
  EXPECT_EQ(field->text(2), QStringLiteral("120"));
  EXPECT_EQ(window.tv_Differences->headerItem()->text(3), QStringLiteral("Устройство"));
}

TEST(BackupWindows, RestoreListsTheDeviceBackupsAndWritesTheChosenOneAfterABackup) {
  BackupProgram program;
  ASSERT_TRUE(program.started);
  // Two backups of the demo device (the newer one with a changed value), one of another device.
  auto older = AssembleDatabase("older.qcf", DefaultConfiguration());
  auto newer = AssembleDatabase("newer.qcf", DefaultConfiguration());
  ASSERT_TRUE(newer->sysParam->FindRecord("DTMFLenMs")->SetValue("130"));
  fs::create_directories(program.Backups());
  SaveDatabaseFile(*older, program.Backups() / BackupFileName(kSerial, {2026, 1, 2, 10, 0, 0}));
  SaveDatabaseFile(*newer, program.Backups() / BackupFileName(kSerial, {2026, 1, 3, 10, 0, 0}));
  // A backup of another serial number must not be listed.
  SaveDatabaseFile(*older, program.Backups() / BackupFileName("99", {2026, 1, 4, 10, 0, 0}));

  Tfrm_restore& window = program.backups().RestoreWindow();
  QStringList shown;
  // Answers the restore's confirmation with Yes and keeps its text.
  YesToQuestions yes;
  Scenario scenario;
  scenario
      .When([&] { return window.isVisible(); },
            [&] {
              // Each listed row is read as its column 0 and column 1 joined by a space, before
              // Restore is clicked.
              for (int r = 0; r < window.grd_Backups->rowCount(); ++r) {
                shown << window.grd_Backups->item(r, 0)->text() + " " + window.grd_Backups->item(r, 1)->text();
              }
              Click(window.bt_Restore);  // the newest, selected first
            })
      .When([&] { return program.transfer().isVisible() && Button(program.transfer(), "bt_Write")->isEnabled(); },
            [&] { Click(Button(program.transfer(), "bt_Write")); })
      .When([&] { return program.transfer().UiState() == Tfrm_read::usWriteDone; },
            [&] { Click(Button(program.transfer(), "bt_Ready")); });
  program.backups().mn_Restore->trigger();
  ASSERT_TRUE(scenario.Done());
  // Only the demo device's backups are listed, the newest first.
  EXPECT_EQ(shown, (QStringList{"03.01.2026 10:00:00 2400117", "02.01.2026 10:00:00 2400117"}));
  ASSERT_EQ(yes.texts.size(), 1);
  // The single question names the device's serial number and the chosen backup's time.
  EXPECT_TRUE(yes.texts[0].contains(QStringLiteral("№ 2400117"))) << yes.texts[0].toStdString();
  EXPECT_TRUE(yes.texts[0].contains(QStringLiteral("03.01.2026 10:00:00")));
  // The restore was itself preceded by a backup, and the device now holds the chosen one.
  EXPECT_EQ(ListBackups(program.Backups(), kSerial).size(), 3u);
  const QString line = QString::fromStdString(newer->sysParam->BuildDeviceLine()).trimmed();
  // The device's answer to the control command must contain the system-parameters line built from
  // the newer backup.
  EXPECT_TRUE(program.windows->Devices().Demo()->Control("get 0").contains(line)) << line.toStdString();
}

}  // namespace
}  // namespace quillon::test
