#include "model/user_prompt.h"

namespace quillon {
namespace {

class SilentPrompt final : public UserPrompt {
 public:
  void ShowMessage(const std::string&) override {}
  ModalResult ShowErrorAbortRetryIgnore(const std::string&) override { return ModalResult::Abort; }
  ModalResult ShowErrorAbortRetry(const std::string&) override { return ModalResult::Abort; }
  void ShowError(const std::string&) override {}
  ModalResult ShowQuery(const std::string&) override { return ModalResult::Cancel; }
  ModalResult ShowQueryAll(const std::string&) override { return ModalResult::Cancel; }
  std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

SilentPrompt silentPrompt;
UserPrompt* currentPrompt = nullptr;

}  // namespace

UserPrompt& CurrentPrompt() {
  return currentPrompt ? *currentPrompt : silentPrompt;
}

void SetCurrentPrompt(UserPrompt* prompt) {
  currentPrompt = prompt;
}

ScopedPrompt::ScopedPrompt(UserPrompt& prompt) : previous_(currentPrompt) {
  currentPrompt = &prompt;
}

ScopedPrompt::~ScopedPrompt() {
  currentPrompt = previous_;
}

}  // namespace quillon
