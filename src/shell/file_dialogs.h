#pragma once
// The main window's two file dialogs. The window asks through this interface so that tests can answer
// without a window; QtFileDialogs is the real thing.

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace quillon {

inline const QString kSaveDialogTitle = QStringLiteral("Сохранить конфигурацию");
inline const QString kOpenDialogTitle = QStringLiteral("Открыть конфигурацию");
inline const QString kSettingsFileFilter = QStringLiteral("Файл конфигурации RM72xUSB (*.qcf)");

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The file to save into, starting from preset (a full path, or empty); nothing when cancelled.
  virtual std::optional<std::filesystem::path> AskSaveFile(QWidget* parent, const std::filesystem::path& preset) = 0;
  // The file to open, starting in folder (empty: where the dialog was last); nothing when cancelled.
  virtual std::optional<std::filesystem::path> AskOpenFile(QWidget* parent, const std::filesystem::path& folder) = 0;
};

// Both dialogs start in startFolder and then remember where the user went. The save dialog adds ".qcf"
// to a name typed without an extension and asks before overwriting.
class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QString startFolder);
  ~QtFileDialogs() override;

  std::optional<std::filesystem::path> AskSaveFile(QWidget* parent, const std::filesystem::path& preset) override;
  std::optional<std::filesystem::path> AskOpenFile(QWidget* parent, const std::filesystem::path& folder) override;

 private:
  QFileDialog& Dialog(std::unique_ptr<QFileDialog>& dialog, QWidget* parent, bool save);

  QString startFolder_;
  std::unique_ptr<QFileDialog> saveDialog_;
  std::unique_ptr<QFileDialog> openDialog_;
};

}  // namespace quillon
