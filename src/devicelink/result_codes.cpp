/*
 * Adds the system's reason on a second line only when one is given.
 */
#include "devicelink/result_codes.h"

namespace quillon {

std::string LineLostMessage(const std::string& reason) {
  std::string message = "Связь с устройством потеряна";
  if (!reason.empty()) message += "\n" + reason;
  return message;
}

}  // namespace quillon
