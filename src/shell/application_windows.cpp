#include "shell/application_windows.h"

namespace quillon {

ApplicationWindows::ApplicationWindows()
    : mainWindow_(std::make_unique<Tfrm_main>()),
      dialogs_(mainWindow_.get()),
      prompt_(mainWindow_.get(), dialogs_),
      scopedPrompt_(prompt_) {
  mainWindow_->AttachDialogs(&dialogs_);
}

}  // namespace quillon
