#pragma once
// The port locator of firmware upload and full reset: besides choosing the port, they follow the USB
// adapter through the device's power cycle.

#include <string>

#include "devicelink/connection.h"

namespace quillon {

class DevicePorts : public PortLocator {
 public:
  // The device path of the attached USB adapter; empty while none is attached (the device is off).
  virtual std::string FindUsbPort() = 0;
};

}  // namespace quillon
