/*
 * Joins an error text with the system's reason, on a second line when present.
 */
#include "devicelink/device_ports.h"

namespace quillon {

std::string PortOpenFailureMessage(const std::string& text, const std::string& systemReason) {
  return systemReason.empty() ? text : text + "\n" + systemReason;
}

}  // namespace quillon
