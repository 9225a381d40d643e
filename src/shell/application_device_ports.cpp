/*
 * Answers the device link's questions about where the device is, using the database's
 * configuration, an optional path named by the user and an optional COM port callback.
 */
#include "shell/application_device_ports.h"

#include <filesystem>

#include "model/device_configuration.h"
#include "platform/device_port_locator.h"
#include "platform/usb_port_finder.h"

namespace quillon {

bool ApplicationDevicePorts::IsUsb() const {
  return configuration.IsUsb();
}

std::string ApplicationDevicePorts::ChooseDevicePort() {
  // With no comPort callback set, port 1 is used.
  return DevicePortLocator(configuration.ConfigID, comPort ? comPort() : 1, explicitPath).ChooseDevicePort();
}

std::string ApplicationDevicePorts::FindUsbPort() {
  if (beforeAdapterPoll) beforeAdapterPoll();
  // A named path wins over USB discovery and is returned only while it exists; an empty string
  // means not found, and the error_code overload keeps exists from throwing.
  if (!explicitPath.empty()) {
    std::error_code error;
    return std::filesystem::exists(explicitPath, error) ? explicitPath : std::string();
  }
  return quillon::FindUsbPort();
}

}  // namespace quillon
