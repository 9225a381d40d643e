#include "shell/application_windows.h"

namespace quillon {

ApplicationWindows::ApplicationWindows(ShellEnvironment environment)
    : mainWindow_(std::make_unique<Tfrm_main>(std::move(environment))),
      dialogs_(mainWindow_.get()),
      prompt_(mainWindow_.get(), dialogs_),
      scopedPrompt_(prompt_) {
  mainWindow_->AttachDialogs(&dialogs_);
}

}  // namespace quillon
