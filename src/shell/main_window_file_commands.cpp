// The settings-file commands: New, Open, Save, Save As, Exit and the save query they share with
// closing the window.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "model/durable_file.h"
#include "model/folders.h"
#include "model/user_prompt.h"
#include "schema/database.h"
#include "schema/settings_file.h"
#include "shell/editor_page_set.h"
#include "shell/file_dialogs.h"
#include "shell/main_window.h"
#include "shell/quillon_application.h"

namespace quillon {

namespace fs = std::filesystem;

inline constexpr char kSaveQuery[] = "База настроек не сохранена. Сохранить?";
inline constexpr char kRootCaption[] = "База настроек: ";
inline constexpr char kUntitledFileName[] = "noname.qcf";
inline constexpr char kRecentFileMissing[] = "Файл не найден: ";

bool Tfrm_main::SaveQueryAllowsToGoOn() {
  if (state_ != ShellState::Modified) return true;
  switch (Prompt().ShowQuery(kSaveQuery)) {
    case ModalResult::Yes:
      // Whatever the save does (even a cancelled Save As dialog), the command goes on.
      SaveButtonClicked();
      return true;
    case ModalResult::No:
      return true;
    default:
      return false;
  }
}

fs::path Tfrm_main::SettingsStartFolder() const {
  const fs::path remembered = memory_.SettingsFolder();
  std::error_code error;
  if (!remembered.empty() && fs::is_directory(remembered, error) && !IsInsideFolder(remembered, tempFolder_)) {
    return remembered;
  }
  if (!environment_.documentsFolder.empty()) return environment_.documentsFolder;
  return fs::path(environment_.dialogFolder.toStdU32String());
}

std::optional<fs::path> Tfrm_main::AskFileToSave(const fs::path& preset) {
  for (;;) {
    std::optional<fs::path> chosen = Dialogs().AskSaveFile(this, preset);
    if (!chosen) return std::nullopt;
    // The working folder is emptied at the next start: a database saved there would be lost.
    if (!IsInsideFolder(*chosen, tempFolder_)) return chosen;
    Prompt().ShowError(kWorkingFolderRefused);
  }
}

DiskCalls& Tfrm_main::Disk() {
  return environment_.diskCalls ? *environment_.diskCalls : RealDiskCalls();
}

void Tfrm_main::ShowLoadNotices(const fs::path& path, const LoadReport& report) {
  std::vector<std::string> lines = report.FileNotices();
  for (std::string& line : report.RefusedLines()) lines.push_back(std::move(line));
  if (lines.empty()) return;
  std::string text = "Файл " + path.filename().string() + ":";
  for (const std::string& line : lines) text += "\n" + line;
  Prompt().ShowMessage(text);
}

void Tfrm_main::New() {
  if (!SaveQueryAllowsToGoOn()) return;
  const std::optional<fs::path> chosen = AskFileToSave(SettingsStartFolder() / "");
  if (!chosen) return;
  ClearTree();
  SetShellState(ShellState::Busy, connected_);
  // The folder of the database being replaced is carried into the new one's, as every save does.
  const fs::path previousFolder = MessagesFolder();
  try {
    database_ = AssembleDatabase(*chosen, Configuration(), editorPages_->Views());
    database_->SetPrompt(prompt_);
    database_->messagesFolder = previousFolder;
    SaveDatabaseFile(*database_, *chosen, Disk());
  } catch (const std::exception& error) {
    SetShellState(ShellState::NoDatabase, connected_);
    Prompt().ShowError(error.what());
    return;
  }
  untitled_ = false;
  RememberSettingsFile(*chosen);
  ShowDatabase();
  SetShellState(ShellState::Clean, connected_);
}

void Tfrm_main::Open() {
  if (!SaveQueryAllowsToGoOn()) return;
  const std::optional<fs::path> chosen = Dialogs().AskOpenFile(this, SettingsStartFolder());
  if (chosen) OpenFile(*chosen);
}

void Tfrm_main::OpenRecentFile(const fs::path& file) {
  if (!SaveQueryAllowsToGoOn()) return;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    Prompt().ShowError(kRecentFileMissing + file.string());
    memory_.ForgetRecentFile(file);
    UpdateRecentFilesMenu();
    return;
  }
  OpenFile(file);
}

void Tfrm_main::OpenFile(const fs::path& file) {
  SetShellState(ShellState::Busy, connected_);
  ClearTree();
  bool opened = false;
  LoadReport report;
  try {
    opened = OpenDatabaseFile(database_, file, Prompt(), &report, RefusedValues::StopLoading, editorPages_->Views());
  } catch (const std::exception& error) {
    SetShellState(ShellState::NoDatabase, connected_);
    Prompt().ShowError(error.what());
    return;
  }
  if (!opened) {
    SetShellState(ShellState::NoDatabase, connected_);
    return;
  }
  untitled_ = false;
  RememberSettingsFile(file);
  ShowDatabase();
  SetShellState(ShellState::Clean, connected_);
  ShowLoadNotices(file, report);
}

void Tfrm_main::Save() {
  if (!database_) return;
  SetShellState(ShellState::Busy, connected_);
  try {
    SaveDatabaseFile(*database_, database_->currentFile, Disk());
  } catch (const std::exception& error) {
    SetShellState(ShellState::Modified, connected_);
    Prompt().ShowError(error.what());
    return;
  }
  untitled_ = false;
  SetShellState(ShellState::Clean, connected_);
}

void Tfrm_main::SaveAs() {
  if (!database_) return;
  const fs::path preset = untitled_ ? SettingsStartFolder() / kUntitledFileName : database_->currentFile;
  const std::optional<fs::path> chosen = AskFileToSave(preset);
  if (!chosen) return;
  SetShellState(ShellState::Busy, connected_);
  SaveDatabaseAs(*chosen);
}

bool Tfrm_main::SaveDatabaseAs(const fs::path& path) {
  KT_TABLE& root = *database_->root;
  const fs::path previousFile = database_->currentFile;
  const std::string previousCaption = root.KT_TYPE::GetDescription();
  database_->currentFile = path;
  root.SetDescription(kRootCaption + path.filename().string());
  try {
    SaveDatabaseFile(*database_, path, Disk());
  } catch (const MessagesFolderError& error) {
    // The file exists under the new name and the database goes with it; its voice files are where
    // the message says, and the next save tries the folder again when it is still the old one.
    untitled_ = false;
    SetShellState(ShellState::Modified, connected_);
    Prompt().ShowError(error.what());
    return false;
  } catch (const std::exception& error) {
    // The file was not written: the database still belongs to its old file.
    database_->currentFile = previousFile;
    root.SetDescription(previousCaption);
    SetShellState(ShellState::Modified, connected_);
    Prompt().ShowError(error.what());
    return false;
  }
  untitled_ = false;
  RememberSettingsFile(path);
  root.UpdateTreeImage();
  SetShellState(ShellState::Clean, connected_);
  return true;
}

void Tfrm_main::RememberSettingsFile(const fs::path& file) {
  memory_.RememberSettingsFile(file);
  UpdateRecentFilesMenu();
}

void Tfrm_main::UpdateRecentFilesMenu() {
  mn_Recent->clear();
  int number = 0;
  for (const fs::path& file : memory_.RecentFiles()) {
    const QString text = QString::fromStdU32String(file.u32string());
    // "&1" .. "&8" choose an entry from the keyboard; a "&" in the path is shown as it is.
    QString caption =
        QStringLiteral("&%1 ").arg(++number) + QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = mn_Recent->addAction(caption);
    action->setStatusTip(text);
    action->setToolTip(text);
    connect(action, &QAction::triggered, this, [this, file] { OpenRecentFile(file); });
  }
  mn_Recent->setEnabled(number > 0 && state_ != ShellState::Busy);
}

void Tfrm_main::Exit() {
  close();
}

}  // namespace quillon
