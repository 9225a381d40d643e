/*
 * Checks that InstallQtTranslations gives Qt's own non-native file dialog Russian button texts.
 * This holds both for a Russian locale and for a locale Qt has no texts for. ButtonTexts gathers
 * the dialog's button captions with mnemonic ampersands removed, so they compare against plain
 * words.
 */
#include "shell/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>

namespace quillon {
namespace {

QStringList ButtonTexts(QFileDialog& dialog) {
  QStringList texts;
  for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
    texts.push_back(button->text().remove(QLatin1Char('&')));
  }
  return texts;
}

// A language Qt has no texts for falls back to Russian, like the program's own texts.
TEST(QtTranslations, FileDialogButtonsReadInRussian) {
  for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::Zulu)}) {
    SCOPED_TRACE(locale.name().toStdString());
    ASSERT_TRUE(InstallQtTranslations(*qApp, locale));
    QFileDialog dialog(nullptr, QStringLiteral("Сохранить конфигурацию"), QDir::tempPath());
    // Forcing the non-native dialog makes its buttons Qt widgets whose texts come from the
    // installed translations.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList texts = ButtonTexts(dialog);
    EXPECT_TRUE(texts.contains(QStringLiteral("Сохранить"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join(QLatin1Char('|')).toStdString();
  }
}

}  // namespace
}  // namespace quillon
