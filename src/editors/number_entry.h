#pragma once
// The number-entry box that asks for the numeric parameter of a special combination. The shell owns
// the window; the combination dialog only knows this interface.

#include <optional>
#include <string>

namespace quillon {

class NumberEntry {
 public:
  virtual ~NumberEntry() = default;

  // Shows the question, lets the user type digits only (at most maxDigits of them) or step the number
  // between minimum and maximum, and returns the text typed on OK; nothing on Cancel. The caller
  // converts the text, so an empty answer reaches it as an empty text.
  virtual std::optional<std::string> AskNumber(const std::string& question, long long minimum, long long maximum,
                                               int maxDigits) = 0;
};

}  // namespace quillon
