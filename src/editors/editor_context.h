#pragma once
// What editor pages need from the window that hosts them. The main window implements it; pages never
// include the window's own headers, and tests hand pages a small fake.

#include <optional>
#include <string>

#include "model/device_configuration.h"

class QWidget;

namespace quillon {

class KT_TABLE;
class UserPrompt;

class EditorContext {
 public:
  virtual ~EditorContext() = default;

  // Selects the table's node in the tree (with the tree's updating flag set around it); the tree then
  // shows the table's page.
  virtual void SelectTable(KT_TABLE& table) = 0;
  // The voice files of the open database live under this folder (UTF-8 path, with or without a
  // trailing separator).
  virtual std::string MessagesFolder() const = 0;
  // Rebuilds the tree after a page created or removed entries (mailboxes).
  virtual void RefreshTree() = 0;
  // The configuration of the database on show (its limits bound the numbers a page offers). The
  // default is the program's default configuration, for hosts with a database of that one.
  virtual const DeviceConfiguration& Configuration() const { return DefaultConfiguration(); }
  // Where pages show their messages and ask their questions: the host's prompt, the one its database
  // reports through.
  virtual UserPrompt& Prompt() const = 0;

  // The "файлы сообщений" open dialog: the chosen WAV file, or nothing when cancelled. The default
  // opens the toolkit's file dialog; tests answer without a window.
  virtual std::optional<std::string> ChooseVoiceFile(QWidget* parent, const std::string& initialFolder);
};

}  // namespace quillon
