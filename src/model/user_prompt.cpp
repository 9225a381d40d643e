#include "model/user_prompt.h"

namespace quillon {

// Built on the first call and returned by reference on every later call.
UserPrompt& NoPrompt() {
  static SilentPrompt silent;
  return silent;
}

}  // namespace quillon
