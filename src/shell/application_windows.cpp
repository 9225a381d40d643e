#include "shell/application_windows.h"

namespace quillon {

ApplicationWindows::ApplicationWindows(ShellEnvironment environment, DeviceOptions deviceOptions)
    : mainWindow_(std::make_unique<Tfrm_main>(std::move(environment))),
      dialogs_(mainWindow_.get()),
      devices_(std::move(deviceOptions), mainWindow_.get()),
      prompt_(mainWindow_.get(), dialogs_),
      scopedPrompt_(prompt_) {
  mainWindow_->AttachDialogs(&dialogs_);
  mainWindow_->AttachDeviceWindows(&devices_);
  backups_ = std::make_unique<BackupCommands>(*mainWindow_, devices_);
  traces_ = std::make_unique<TraceCommands>(*mainWindow_, devices_);
}

}  // namespace quillon
