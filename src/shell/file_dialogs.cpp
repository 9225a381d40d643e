/*
 * Wraps one open dialog and one save dialog for settings files. Each is built on first use and
 * then reused, so the folder the user last chose carries over between calls. Both return the first
 * selected path, or nothing when the user cancels.
 */
#include "shell/file_dialogs.h"

#include <QFileDialog>

namespace quillon {

QtFileDialogs::QtFileDialogs(QString startFolder) : startFolder_(std::move(startFolder)) {}

QtFileDialogs::~QtFileDialogs() = default;

// The dialog argument selects which member to fill. The parent and title apply only when the
// dialog is first built, and later calls keep the first parent.
QFileDialog& QtFileDialogs::Dialog(std::unique_ptr<QFileDialog>& dialog, QWidget* parent, bool save) {
  if (!dialog) {
    // Made on first use (not at start): the file system model behind it costs start-up time.
    dialog = std::make_unique<QFileDialog>(parent, save ? kSaveDialogTitle : kOpenDialogTitle, startFolder_,
                                           kSettingsFileFilter);
    dialog->setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    if (save) {
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      dialog->setFileMode(QFileDialog::AnyFile);
      // The suffix is added when the user types a name without one.
      dialog->setDefaultSuffix(QStringLiteral("qcf"));
    } else {
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setSizeGripEnabled(true);
  }
  return *dialog;
}

std::optional<std::filesystem::path> QtFileDialogs::AskSaveFile(QWidget* parent, const std::filesystem::path& preset) {
  QFileDialog& dialog = Dialog(saveDialog_, parent, true);
  // The preset is split into a folder and a file name; an empty preset leaves the dialog where it
  // was last used.
  if (!preset.empty()) {
    dialog.setDirectory(QString::fromStdU32String(preset.parent_path().u32string()));
    dialog.selectFile(QString::fromStdU32String(preset.filename().u32string()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

std::optional<std::filesystem::path> QtFileDialogs::AskOpenFile(QWidget* parent, const std::filesystem::path& folder) {
  QFileDialog& dialog = Dialog(openDialog_, parent, false);
  if (!folder.empty()) dialog.setDirectory(QString::fromStdU32String(folder.u32string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

}  // namespace quillon
