#pragma once
// Finding the device's built-in USB serial adapter: serial number beginning with "OR" and USB product
// "RM72xUSB". The serial ports and their USB identity come from Qt's serial-port information, the same
// on Linux, Windows and macOS.
//
// A simulated device (tests, the demo device) has no USB identity; it describes its adapter in a small
// file named by the environment variable QUILLON_USB_ADAPTER_FILE (lines "serial=...", "product=...",
// "port=/dev/pts/N"; the file is absent while the device is off). That file only stands in for the
// system's list; nothing else reads it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// One serial port as the system describes it.
struct SerialPortEntry {
  std::string devicePath;    // the tty to open
  std::string serial;        // the USB serial number, empty for a port that is not on USB
  std::string product;       // the USB product string (Qt's "description")
  std::string manufacturer;  // the USB manufacturer string
  std::optional<std::uint16_t> vendorId;
  std::optional<std::uint16_t> productId;
  bool simulated = false;  // read from the adapter file
};

inline constexpr const char* kAdapterFileVariable = "QUILLON_USB_ADAPTER_FILE";

bool IsDeviceAdapter(const SerialPortEntry& port);

// The system's serial ports ordered by device path, then the adapter file's port when the environment
// names one and the simulated device is on.
std::vector<SerialPortEntry> ListSerialPorts();
std::optional<SerialPortEntry> ReadAdapterFile(const std::filesystem::path& file);

// The tty of the first port that is the device's adapter, or empty.
std::string FindUsbPort(const std::vector<SerialPortEntry>& ports);
// The same on ListSerialPorts().
std::string FindUsbPort();

}  // namespace quillon
