#pragma once
#include <stdexcept>
#include <string>

namespace quillon {

// Raised by a value's Validate (and by GetInt on a text that is not a number). The message is the
// user-facing text; the record setters show it after the record's name and description.
class ValueError : public std::runtime_error {
 public:
  explicit ValueError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillon
