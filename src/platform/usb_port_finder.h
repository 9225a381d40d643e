#pragma once
// Finding the device's built-in USB serial adapter: serial number beginning with "OR" and product
// "RM72xUSB". On Linux the kernel describes every USB serial adapter under /sys; a simulated device
// describes its adapter in a small file named by the environment variable QUILLON_USB_ADAPTER_FILE
// (lines "serial=...", "product=...", "port=/dev/pts/N"; the file is absent while the device is off).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct UsbAdapter {
  std::string serial;
  std::string product;
  std::string devicePath;  // the tty to open
};

inline constexpr const char* kAdapterFileVariable = "QUILLON_USB_ADAPTER_FILE";

bool IsDeviceAdapter(const UsbAdapter& adapter);

// Every tty of sysfsRoot (normally "/sys") that belongs to a USB device, ordered by tty name.
std::vector<UsbAdapter> ListUsbAdapters(const std::filesystem::path& sysfsRoot);
std::optional<UsbAdapter> ReadAdapterFile(const std::filesystem::path& file);

// The tty of the first matching adapter, or empty. Looks under sysfsRoot, then at adapterFile (when
// not empty).
std::string FindUsbPort(const std::filesystem::path& sysfsRoot, const std::string& adapterFile);
// The same with "/sys" and the environment's adapter file.
std::string FindUsbPort();

}  // namespace quillon
