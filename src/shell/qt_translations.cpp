#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quillon {

bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // "qt" is the catalogue that pulls in the base, multimedia and serial-port modules' texts.
  const QString catalogue = QStringLiteral("qt");
  auto* translator = new QTranslator(&application);
  if (translator->load(locale, catalogue, QStringLiteral("_"), folder) ||
      translator->load(QLocale(QLocale::Russian, QLocale::Russia), catalogue, QStringLiteral("_"), folder)) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

}  // namespace quillon
