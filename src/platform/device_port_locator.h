#pragma once
// Which port the device is on: a path the user named, the USB adapter of a USB configuration
// (ConfigID ending in 8), or COM port n of another configuration.

#include <string>

#include "devicelink/device_ports.h"

namespace quillon {

// COM port n as a tty: COM1 is /dev/ttyS0. Empty for n < 1.
std::string ComPortPath(int number);

class DevicePortLocator final : public DevicePorts {
 public:
  // configId decides USB or COM; comPort is the configured COM port number; explicitPath, when not
  // empty, is used as it is.
  DevicePortLocator(int configId, int comPort, std::string explicitPath = {});

  std::string ChooseDevicePort() override;
  bool IsUsb() const override;
  // The adapter's tty while it is attached; with an explicit path, that path while it exists (a
  // simulated device's link vanishes while it is off).
  std::string FindUsbPort() override;

 private:
  int configId_;
  int comPort_;
  std::string explicitPath_;
};

}  // namespace quillon
