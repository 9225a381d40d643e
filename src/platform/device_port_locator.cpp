#include "platform/device_port_locator.h"

#include "platform/usb_port_finder.h"

namespace quillon {

std::string ComPortPath(int number) {
  return number < 1 ? std::string() : "/dev/ttyS" + std::to_string(number - 1);
}

DevicePortLocator::DevicePortLocator(int configId, int comPort, std::string explicitPath)
    : configId_(configId), comPort_(comPort), explicitPath_(std::move(explicitPath)) {}

std::string DevicePortLocator::ChooseDevicePort() {
  if (!explicitPath_.empty()) return explicitPath_;
  return IsUsb() ? FindUsbPort() : ComPortPath(comPort_);
}

bool DevicePortLocator::IsUsb() const {
  return configId_ % 10 == 8;
}

}  // namespace quillon
