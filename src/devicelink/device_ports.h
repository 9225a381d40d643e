#pragma once
// Where the device is attached. The platform layer answers from the system's USB device data, from a
// configured serial port, from an explicit device path or from the simulator; tests answer from a script.

#include <string>

namespace quillon {

class DevicePorts {
 public:
  virtual ~DevicePorts() = default;

  // Whether the selected configuration reaches the device through its built-in USB adapter (the
  // messages name a USB port then, and firmware upload and full reset follow the adapter through the
  // power cycle).
  virtual bool IsUsb() const = 0;
  // The device path to open for the selected configuration; empty when no device was found.
  virtual std::string ChooseDevicePort() = 0;
  // The device path of the attached USB adapter; empty while none is attached (the device is off).
  virtual std::string FindUsbPort() = 0;
};

// The message for a port that would not open: the text first, the system's reason on a second line.
std::string PortOpenFailureMessage(const std::string& text, const std::string& systemReason);

}  // namespace quillon
