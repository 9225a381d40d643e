/*
 * Adds the backup commands to the main window's menus and runs them. Comparing loads a second
 * Database, either from a chosen settings file or by reading the device, diffs it against the open
 * one and shows the result in the compare window. Restore lists the backups kept for the device's
 * serial number, asks for confirmation, loads the chosen backup and hands its leaf tables to the
 * transfer window's write. While the device is being read, BusyWindow holds the main window in the
 * Busy state and puts the previous state back on every way out.
 */
#include "shell/backup_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "backup/database_diff.h"
#include "backup/device_snapshot.h"
#include "backup/transfer_marks.h"
#include "model/device_configuration.h"
#include "model/user_prompt.h"
#include "schema/settings_file.h"
#include "shell/compare_window.h"
#include "shell/device_windows.h"
#include "shell/file_dialogs.h"
#include "shell/frm_read.h"
#include "shell/main_window.h"
#include "shell/restore_window.h"
#include "shell/write_backup.h"

namespace quillon {
namespace {

// Returns the existing top-level menu whose text equals title, and otherwise appends a new one, so
// commands join the menus the main window built instead of creating duplicates.
QMenu* MenuTitled(QMainWindow& window, const QString& title) {
  for (QAction* action : window.menuBar()->actions()) {
    if (action->menu() && action->text() == title) return action->menu();
  }
  return window.menuBar()->addMenu(title);
}

QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QLatin1String(name));
  action->setStatusTip(hint);
  return action;
}

// A second database beside the one on show, with its own configuration.
std::unique_ptr<Database> OpenOtherFile(const std::filesystem::path& path, UserPrompt& prompt) {
  // Gives null when the open reports failure or throws a LoadError or FileError; the error is
  // shown first, and a LoadError is prefixed with its section in square brackets. Other exceptions
  // propagate.
  std::unique_ptr<Database> database;
  try {
    if (!OpenDatabaseFile(database, path, prompt)) database.reset();
  } catch (const LoadError& error) {
    prompt.ShowError("[" + error.section + "] " + error.what());
    database.reset();
  } catch (const FileError& error) {
    prompt.ShowError(error.what());
    database.reset();
  }
  return database;
}

// The commands are off while the device is busy; the window's state is put back afterwards.
class BusyWindow {
 public:
  // Keeps the state in force before switching to Busy; the connection flag is passed through
  // unchanged.
  explicit BusyWindow(Tfrm_main& main) : main_(main), state_(main.State()) {
    main_.SetShellState(ShellState::Busy, main_.Connected());
  }
  ~BusyWindow() { main_.SetShellState(state_, main_.Connected()); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

 private:
  Tfrm_main& main_;
  ShellState state_;
};

}  // namespace

BackupCommands::BackupCommands(Tfrm_main& main, DeviceWindows& devices)
    : QObject(&main),
      main_(main),
      devices_(devices),
      compare_(std::make_unique<Tfrm_compare>(&main)),
      restore_(std::make_unique<Tfrm_restore>(&main)),
      step_(std::make_unique<WriteBackupStep>(devices.TransferWindow())) {
  mn_CompareFile = MakeAction(this, "mn_CompareFile", QStringLiteral("Сравнить с файлом…"),
                              QStringLiteral("Сравнить базу настроек с другим файлом настроек"));
  mn_CompareDevice = MakeAction(this, "mn_CompareDevice", QStringLiteral("Сравнить с устройством…"),
                                QStringLiteral("Сравнить базу настроек с настройками устройства"));
  mn_Restore = MakeAction(this, "mn_Restore", QStringLiteral("Восстановить из резервной копии…"),
                          QStringLiteral("Записать в устройство одну из его резервных копий"));
  mn_BackupBeforeWrite = MakeAction(this, "mn_BackupBeforeWrite", QStringLiteral("Резервная копия перед записью"),
                                    QStringLiteral("Сохранять настройки устройства перед каждой записью"));
  // The check mark is set from the stored setting before the toggled handler is connected, so this
  // first setChecked does not write the setting back.
  mn_BackupBeforeWrite->setCheckable(true);
  mn_BackupBeforeWrite->setChecked(BackupBeforeWriteEnabled());

  QMenu* file = MenuTitled(main, QStringLiteral("Файл"));
  // Inserted above Exit, with a separator between them.
  file->insertAction(main.mn_Exit, mn_CompareFile);
  file->insertSeparator(main.mn_Exit);
  QMenu* link = MenuTitled(main, QStringLiteral("Связь"));
  link->addSeparator();
  link->addAction(mn_CompareDevice);
  QMenu* tools = MenuTitled(main, QStringLiteral("Инструменты"));
  tools->addSeparator();
  tools->addAction(mn_Restore);
  tools->addAction(mn_BackupBeforeWrite);

  connect(mn_CompareFile, &QAction::triggered, this, &BackupCommands::CompareWithFile);
  connect(mn_CompareDevice, &QAction::triggered, this, &BackupCommands::CompareWithDevice);
  connect(mn_Restore, &QAction::triggered, this, &BackupCommands::Restore);
  connect(mn_BackupBeforeWrite, &QAction::toggled, this, [](bool on) { SetBackupBeforeWriteEnabled(on); });
  // Lets the compare window restrict the next transfer to the tables the user picks there.
  compare_->markTables = [this](const std::vector<std::string>& tables) { return MarkTables(tables); };
  // Default chooser; it can be replaced, and an empty result counts as cancel.
  chooseFile = [this] {
    return QFileDialog::getOpenFileName(&main_, QStringLiteral("Сравнить с файлом"), QString(), kSettingsFileFilter);
  };
}

BackupCommands::~BackupCommands() = default;

// Gives false without an open database; otherwise it tries Connect once if needed and reports the
// connection state afterwards.
bool BackupCommands::EnsureConnected() {
  if (!main_.CurrentDatabase()) return false;
  if (!main_.Connected()) main_.Connect();
  return main_.Connected();
}

int BackupCommands::MarkTables(const std::vector<std::string>& tables) {
  Database* database = main_.CurrentDatabase();
  // Gives 0 tables marked when no database is open.
  return database ? MarkOnlyTables(*database, tables) : 0;
}

void BackupCommands::CompareWithFile() {
  Database* database = main_.CurrentDatabase();
  if (!database) return;
  const QString chosen = chooseFile ? chooseFile() : QString();
  if (chosen.isEmpty()) return;
  const std::filesystem::path path = chosen.toStdString();
  std::unique_ptr<Database> other = OpenOtherFile(path, main_.Prompt());
  if (!other) return;
  // The open database is the first side and the file the second; the window title shows only the
  // file name.
  compare_->ShowDifferences(CompareDatabases({*database}, {*other}), QString::fromStdString(path.filename().string()));
  compare_->exec();
}

void BackupCommands::CompareWithDevice() {
  if (!EnsureConnected()) return;
  Database& database = *main_.CurrentDatabase();
  ConsoleSession& session = devices_.TransferWindow().Session();
  std::vector<FieldDifference> differences;
  {
    // Busy covers the whole inner scope, including both early returns, since the destructor
    // restores the state.
    BusyWindow busy(main_);
    main_.stHint->setText(QStringLiteral("Чтение настроек устройства для сравнения…"));
    DeviceReadOutcome device = ReadDeviceDatabase(session, database.configuration, *database.deviceInfo);
    // A failed read is reported with the problem text the reader gave.
    if (!device.database) {
      main_.stHint->clear();
      main_.Prompt().ShowError("Настройки устройства не прочитаны (" + device.problem + ").");
      return;
    }
    const auto deviceFiles = ReadDeviceVoiceFiles(session, *device.database);
    // Returns without a message of its own; only the hint is cleared.
    if (!deviceFiles) {
      main_.stHint->clear();
      return;
    }
    VoiceFileEntries localFiles;
    // Local voice files are measured only when the session has a converter; otherwise an empty
    // list is compared with the device's files.
    if (session.converter) {
      localFiles = MeasureLocalVoiceFiles(database, *session.converter, main_.TempFolder() / "compare");
    }
    differences = CompareDatabases({database, &localFiles}, {*device.database, &*deviceFiles});
    main_.stHint->clear();
  }
  // Shown after the busy scope ends, so the main window's state is back before the modal dialog
  // runs.
  compare_->ShowDifferences(differences, QStringLiteral("Устройство"));
  compare_->exec();
}

void BackupCommands::Restore() {
  if (!EnsureConnected()) return;
  Database& database = *main_.CurrentDatabase();
  // The serial number from the device info selects which backups are listed and names the device
  // in the question.
  const std::string serial = SerialOf(*database.deviceInfo);
  restore_->ShowBackups(ListBackups(step_->folder, serial), serial);
  // Cancelling the list, choosing nothing, or any answer but Yes ends with the device untouched.
  if (restore_->exec() != QDialog::Accepted) return;
  const std::optional<BackupEntry> chosen = restore_->Chosen();
  if (!chosen) return;
  const ModalResult answer = main_.Prompt().ShowQuery(
      "Записать в устройство " + database.configuration.Name + " № " + serial + " резервную копию от " +
      chosen->stamp.DisplayText() + "?\nВсе настройки устройства будут заменены; текущие сначала сохраняются " +
      "в новой резервной копии.");
  if (answer != ModalResult::Yes) return;
  std::unique_ptr<Database> backup = OpenOtherFile(chosen->path, main_.Prompt());
  if (!backup) return;

  Tfrm_read& window = devices_.TransferWindow();
  devices_.Prepare(database, main_.TempFolder(), main_.ComPort(), [this] { main_.UpdateDevicePanel(); });
  std::vector<TransferEntry>& list = window.Transfer().transferList;
  // The list is cleared before filling and again after the write, because its entries point into
  // backup, which is freed when this method returns.
  list.clear();
  for (KT_TABLE* leaf : backup->LeafTables()) list.push_back({leaf->GetDescription(), leaf});
  // A backup holds no voice files: the device's own stay as they are.
  const bool files = window.LoadFiles();
  // The load-files setting is saved, turned off for this write and restored afterwards.
  window.SetLoadFiles(false);
  // forceNext is raised only around this one ShowWrite and lowered right after, so later writes
  // run as usual.
  step_->forceNext = true;
  window.ShowWrite();
  step_->forceNext = false;
  window.SetLoadFiles(files);
  list.clear();
}

}  // namespace quillon
