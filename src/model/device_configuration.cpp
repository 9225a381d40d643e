#include "model/device_configuration.h"

#include <array>

namespace quillon {
namespace {

const std::array<DeviceConfiguration, 1> kConfigurations{{
    {"RM723USB/726USB", 58, 6, 20, 0, 6, 0, 40, 20, 120, "Файл прошивки RM72xUSB|rm72xusbe*.bin"},
}};

const DeviceConfiguration* selected = &kConfigurations.front();

}  // namespace

std::span<const DeviceConfiguration> DeviceConfigurations() {
  return kConfigurations;
}

bool SelectConfiguration(int configId) {
  for (const DeviceConfiguration& configuration : kConfigurations) {
    if (configuration.ConfigID == configId) {
      selected = &configuration;
      return true;
    }
  }
  return false;
}

const DeviceConfiguration& SelectedConfiguration() {
  return *selected;
}

}  // namespace quillon
