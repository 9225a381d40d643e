#include "shell/quillon_application.h"

#include <exception>

#include "model/user_prompt.h"
#include "shell/pictures.h"
#include "shell/qt_translations.h"

namespace quillon {

QuillonApplication::QuillonApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Quillon"));
  // No display name: the toolkit would append " — Quillon" to every dialog's caption.
  setOrganizationName(QStringLiteral("ORMA"));
  setApplicationVersion(QStringLiteral("1.1.3"));
  setWindowIcon(pictures::ApplicationIcon());
  InstallQtTranslations(*this, QLocale::system());
}

bool QuillonApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowUnhandledError(error.what());
  } catch (...) {
    ShowUnhandledError("Неизвестная ошибка");
  }
  return false;
}

void ShowUnhandledError(const char* text) {
  CurrentPrompt().ShowError(text);
}

}  // namespace quillon
