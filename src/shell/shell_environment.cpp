/*
 * Fills the start-up environment from the running process. Arguments drop the program name, and
 * file dialogs start in the application's folder. The documents folder falls back to the home
 * folder when the system names none. fileDialogs and diskCalls stay null.
 */
#include "shell/shell_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace quillon {

ShellEnvironment ShellEnvironment::FromProcess(const QStringList& applicationArguments) {
  ShellEnvironment environment;
  environment.temporaryRoot = QDir::tempPath().toStdString();
  for (qsizetype i = 1; i < applicationArguments.size(); ++i) {
    environment.arguments.push_back(applicationArguments[i].toStdString());
  }
  environment.currentDirectory = QDir::currentPath().toStdString();
  environment.dialogFolder = QCoreApplication::applicationDirPath();
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath();
  environment.documentsFolder = documents.toStdU32String();
  return environment;
}

}  // namespace quillon
