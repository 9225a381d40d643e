#pragma once
// Where the main window finds the outside world at start: the user's temporary folder, the command
// line, the current folder and the file dialogs. The program takes them from the process; tests give
// their own.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

class DiskCalls;
class FileDialogs;

struct ShellEnvironment {
  std::filesystem::path temporaryRoot;     // the working folder "quillon" is made under it
  std::vector<std::string> arguments;      // the command line after the program's name
  std::filesystem::path currentDirectory;  // a relative command-line path is taken from here
  QString dialogFolder;                    // where the file dialogs start
  std::filesystem::path documentsFolder;   // the untitled database's first Save As starts here
  FileDialogs* fileDialogs = nullptr;      // not owned; nothing: the toolkit's dialogs
  DiskCalls* diskCalls = nullptr;          // not owned; nothing: the disk's own system calls

  // applicationArguments as QCoreApplication::arguments() gives them (program name first).
  static ShellEnvironment FromProcess(const QStringList& applicationArguments);
};

}  // namespace quillon
