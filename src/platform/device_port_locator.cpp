/*
 * Works out the device's port path, in order of precedence: an explicit path, then a USB search,
 * then the configured COM number.
 */
#include "platform/device_port_locator.h"

#include <filesystem>

#include "platform/usb_port_finder.h"

namespace quillon {

std::string ComPortPath(int number) {
  // COM3 gives /dev/ttyS2.
  return number < 1 ? std::string() : "/dev/ttyS" + std::to_string(number - 1);
}

DevicePortLocator::DevicePortLocator(int configId, int comPort, std::string explicitPath)
    : configId_(configId), comPort_(comPort), explicitPath_(std::move(explicitPath)) {}

std::string DevicePortLocator::ChooseDevicePort() {
  if (!explicitPath_.empty()) return explicitPath_;
  return IsUsb() ? quillon::FindUsbPort() : ComPortPath(comPort_);
}

std::string DevicePortLocator::FindUsbPort() {
  // Qualified so that the free function from usb_port_finder.h is called and not this member.
  if (explicitPath_.empty()) return quillon::FindUsbPort();
  std::error_code error;
  // The error_code overload does not throw, so a failed check counts as absent.
  return std::filesystem::exists(explicitPath_, error) ? explicitPath_ : std::string();
}

bool DevicePortLocator::IsUsb() const {
  // 128 is USB and 121 is not.
  return configId_ % 10 == 8;
}

}  // namespace quillon
