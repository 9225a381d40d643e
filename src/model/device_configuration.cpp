/*
 * Holds the single device configuration the program knows in a fixed table and answers lookups
 * into it. Its id, 58, ends in 8, so IsUsb holds for it.
 */
#include "model/device_configuration.h"

#include <array>

namespace quillon {
namespace {

const std::array<DeviceConfiguration, 1> kConfigurations{{
    {"RM723USB/726USB", 58, 6, 20, 0, 6, 0, 40, 20, 120, "Файл прошивки RM72xUSB|rm72xusbe*.bin"},
}};

}  // namespace

std::span<const DeviceConfiguration> DeviceConfigurations() {
  return kConfigurations;
}

const DeviceConfiguration* FindConfiguration(int configId) {
  for (const DeviceConfiguration& configuration : kConfigurations) {
    if (configuration.ConfigID == configId) return &configuration;
  }
  return nullptr;
}

const DeviceConfiguration& DefaultConfiguration() {
  return kConfigurations.front();
}

}  // namespace quillon
