#pragma once
// Qt's own texts (file dialogs, standard buttons, the context menus of edit fields) in the user's
// language. The program's own texts are Russian, so Russian is taken when Qt has no translation for
// the user's language.

#include <QLocale>

class QCoreApplication;

namespace quillon {

// Installs the translation for locale (or the Russian one) into application; false when neither could
// be loaded (Qt's translation files are not installed). Call before any widget exists.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale);

}  // namespace quillon
