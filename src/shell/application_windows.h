#pragma once
// Every window of the program, created once at start in a fixed order. The GUI user prompt is lent to
// the main window (and so to its database) and to the transfer window's session while they live.

#include <memory>

#include "model/user_prompt.h"
#include "shell/backup_commands.h"
#include "shell/device_windows.h"
#include "shell/dialog_boxes.h"
#include "shell/gui_prompt.h"
#include "shell/main_window.h"
#include "shell/trace_commands.h"

namespace quillon {

class ApplicationWindows {
 public:
  explicit ApplicationWindows(ShellEnvironment environment, DeviceOptions deviceOptions = {});
  ~ApplicationWindows();
  ApplicationWindows(const ApplicationWindows&) = delete;
  ApplicationWindows& operator=(const ApplicationWindows&) = delete;

  Tfrm_main& MainWindow() { return *mainWindow_; }
  DialogBoxes& Dialogs() { return dialogs_; }
  DeviceWindows& Devices() { return devices_; }
  BackupCommands& Backups() { return *backups_; }
  TraceCommands& Traces() { return *traces_; }
  UserPrompt& Prompt() { return prompt_; }

 private:
  std::unique_ptr<Tfrm_main> mainWindow_;
  DialogBoxes dialogs_;
  DeviceWindows devices_;  // destroyed before the main window, whose children its windows are
  GuiPrompt prompt_;
  std::unique_ptr<BackupCommands> backups_;  // refers to the main window and the transfer window
  std::unique_ptr<TraceCommands> traces_;    // gives the device windows' line its sink
};

}  // namespace quillon
