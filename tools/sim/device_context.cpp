/*
 * Gives each device state a printable name and scales boot-loader delays by the configured time
 * scale.
 */
#include "device_context.h"

#include <algorithm>

namespace quillon::sim {

const char* DeviceStateName(DeviceState state) {
  switch (state) {
    case DeviceState::kOff:
      return "off";
    case DeviceState::kLoader:
      return "loader";
    case DeviceState::kLoggedOut:
      return "logged-out";
    case DeviceState::kConsole:
      return "console";
    case DeviceState::kServiceMenu:
      return "service-menu";
    case DeviceState::kStreaming:
      return "streaming";
  }
  return "?";
}

// Rounds ms times time_scale to the nearest millisecond. The result never drops below min(ms,
// floor_ms), so a floor cannot lengthen a delay past its unscaled value. For example, ms 3000 at
// scale 0.01 with floor 500 gives 500, while ms 200 with floor 500 stays 200.
Millis DeviceContext::Scaled(int ms, int floor_ms) const {
  auto scaled = static_cast<long long>(ms * settings.time_scale + 0.5);
  return Millis(std::max<long long>(scaled, std::min(ms, floor_ms)));
}

}  // namespace quillon::sim
