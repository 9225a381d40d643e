#include "model/user_prompt.h"

namespace quillon {
namespace {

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
