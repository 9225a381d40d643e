/*
 * Lets the user pick one existing voice file (.wav) in a modal Qt file dialog that opens in the
 * given folder, and returns its path, or nothing.
 */
#include "editors/editor_context.h"

#include <QFileDialog>

#include "editors/qt_text.h"

namespace quillon {

std::optional<std::string> EditorContext::ChooseVoiceFile(QWidget* parent, const std::string& initialFolder) {
  QFileDialog dialog(parent, QStringLiteral("файлы сообщений"), ToQt(initialFolder),
                     QStringLiteral("Файлы сообщений *.wav (*.wav)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("wav"));
  // Cancelling, or accepting with no selection, gives nullopt; otherwise only the first selected
  // file is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQt(dialog.selectedFiles().constFirst());
}

}  // namespace quillon
