#include "platform/usb_port_finder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace quillon {
namespace {

namespace fs = std::filesystem;

std::string ReadLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The USB device a tty belongs to: the nearest ancestor of its device folder that has a vendor id.
std::optional<fs::path> UsbDeviceOf(const fs::path& ttyEntry) {
  std::error_code error;
  fs::path folder = fs::canonical(ttyEntry / "device", error);
  if (error) return std::nullopt;
  for (int depth = 0; depth < 6 && folder.has_relative_path(); ++depth, folder = folder.parent_path()) {
    if (fs::exists(folder / "idVendor", error)) return folder;
  }
  return std::nullopt;
}

}  // namespace

bool IsDeviceAdapter(const UsbAdapter& adapter) {
  return adapter.serial.rfind("OR", 0) == 0 && adapter.product == "RM72xUSB" && !adapter.devicePath.empty();
}

std::vector<UsbAdapter> ListUsbAdapters(const fs::path& sysfsRoot) {
  std::vector<UsbAdapter> adapters;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(sysfsRoot / "class" / "tty", error)) {
    const std::optional<fs::path> usb = UsbDeviceOf(entry.path());
    if (!usb) continue;
    adapters.push_back(
        {ReadLine(*usb / "serial"), ReadLine(*usb / "product"), "/dev/" + entry.path().filename().string()});
  }
  std::sort(adapters.begin(), adapters.end(),
            [](const UsbAdapter& a, const UsbAdapter& b) { return a.devicePath < b.devicePath; });
  return adapters;
}

std::optional<UsbAdapter> ReadAdapterFile(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  UsbAdapter adapter;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "serial") adapter.serial = value;
    if (key == "product") adapter.product = value;
    if (key == "port") adapter.devicePath = value;
  }
  return adapter;
}

std::string FindUsbPort(const fs::path& sysfsRoot, const std::string& adapterFile) {
  for (const UsbAdapter& adapter : ListUsbAdapters(sysfsRoot)) {
    if (IsDeviceAdapter(adapter)) return adapter.devicePath;
  }
  if (!adapterFile.empty()) {
    if (std::optional<UsbAdapter> simulated = ReadAdapterFile(adapterFile); simulated && IsDeviceAdapter(*simulated)) {
      return simulated->devicePath;
    }
  }
  return {};
}

std::string FindUsbPort() {
  const char* file = std::getenv(kAdapterFileVariable);
  return FindUsbPort("/sys", file ? file : "");
}

}  // namespace quillon
