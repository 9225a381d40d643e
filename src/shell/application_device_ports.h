#pragma once
// Where the program finds the device: the port the user named (--port PATH), the USB adapter of a USB
// configuration (the system's USB data or the demo device's adapter file), or the configured COM port.

#include <functional>
#include <string>

#include "devicelink/device_ports.h"
#include "model/device_configuration.h"

namespace quillon {

class ApplicationDevicePorts final : public DevicePorts {
 public:
  // The configuration of the database the device jobs run for.
  DeviceConfiguration configuration = DefaultConfiguration();
  // The configured COM port number of a non-USB configuration.
  std::function<int()> comPort;
  // A device path named by the user; used as it is, and followed through a power cycle by its presence.
  std::string explicitPath;
  // Runs before every look for the adapter during a power cycle (the demo device switches itself there).
  std::function<void()> beforeAdapterPoll;

  bool IsUsb() const override;
  std::string ChooseDevicePort() override;
  std::string FindUsbPort() override;
};

}  // namespace quillon
