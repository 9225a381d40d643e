/*
 * Sets the application's name, organisation, version, icon and Qt translations. Every event
 * delivery then passes through DeliverShowingErrors, so an exception escaping a handler becomes a
 * message and the event loop continues.
 */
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
  // Until SetPrompt lends a prompt, errors go to NoPrompt().
  return DeliverShowingErrors(prompt_ ? *prompt_ : NoPrompt(), [&] { return QApplication::notify(receiver, event); });
}

bool DeliverShowingErrors(UserPrompt& prompt, const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& error) {
    prompt.ShowError(error.what());
  } catch (...) {
    prompt.ShowError("Неизвестная ошибка");
  }
  // Reached only after a caught error; false tells Qt the event was not handled.
  return false;
}

}  // namespace quillon
