/*
 * Builds the main window first, and then the dialogs, device windows and prompt that take it as
 * parent or owner. Next it lends the prompt to the main window and the transfer session, and it
 * makes the backup and trace commands last, because they need all of these finished.
 */
#include "shell/application_windows.h"

#include "shell/frm_read.h"

namespace quillon {

ApplicationWindows::ApplicationWindows(ShellEnvironment environment, DeviceOptions deviceOptions)
    : mainWindow_(std::make_unique<Tfrm_main>(std::move(environment))),
      dialogs_(mainWindow_.get()),
      devices_(std::move(deviceOptions), mainWindow_.get()),
      prompt_(mainWindow_.get(), dialogs_) {
  mainWindow_->SetPrompt(&prompt_);
  devices_.TransferWindow().Session().SetPrompt(&prompt_);
  mainWindow_->AttachDialogs(&dialogs_);
  mainWindow_->AttachDeviceWindows(&devices_);
  backups_ = std::make_unique<BackupCommands>(*mainWindow_, devices_);
  traces_ = std::make_unique<TraceCommands>(*mainWindow_, devices_);
}

// Withdraws the lent prompt before the members are destroyed.
ApplicationWindows::~ApplicationWindows() {
  // The prompt goes before the windows it was lent to.
  mainWindow_->SetPrompt(nullptr);
  devices_.TransferWindow().Session().SetPrompt(nullptr);
}

}  // namespace quillon
