/*
 * Builds the list of serial ports from Qt's port information, sorted by device path, and appends
 * the simulated adapter read from the file the environment variable names. It then picks the first
 * entry matching the device adapter's USB identity. Because the simulated entry comes last, a real
 * adapter earlier in the list is found first.
 */
#include "platform/usb_port_finder.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace quillon {

bool IsDeviceAdapter(const SerialPortEntry& port) {
  // rfind at position 0 tests only for an "OR" prefix. An entry without a device path never
  // matches, so an adapter file without a port line is ignored.
  return port.serial.rfind("OR", 0) == 0 && port.product == "RM72xUSB" && !port.devicePath.empty();
}

std::vector<SerialPortEntry> ListSerialPorts() {
  std::vector<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    SerialPortEntry port;
    port.devicePath = info.systemLocation().toStdString();
    port.serial = info.serialNumber().toStdString();
    port.product = info.description().toStdString();
    port.manufacturer = info.manufacturer().toStdString();
    if (info.hasVendorIdentifier()) port.vendorId = info.vendorIdentifier();
    if (info.hasProductIdentifier()) port.productId = info.productIdentifier();
    ports.push_back(std::move(port));
  }
  std::sort(ports.begin(), ports.end(),
            [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.devicePath < b.devicePath; });
  if (const char* file = std::getenv(kAdapterFileVariable); file && *file) {
    if (std::optional<SerialPortEntry> simulated = ReadAdapterFile(file)) ports.push_back(std::move(*simulated));
  }
  return ports;
}

std::optional<SerialPortEntry> ReadAdapterFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  SerialPortEntry port;
  port.simulated = true;
  std::string line;
  while (std::getline(in, line)) {
    // A trailing CR is stripped so files with Windows line endings parse. The value is everything
    // after the first '=', so it may itself contain '='.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    // Unknown keys are skipped and a repeated key keeps its last value. An empty file still yields
    // a simulated entry with empty fields.
    if (key == "serial") port.serial = value;
    if (key == "product") port.product = value;
    if (key == "port") port.devicePath = value;
  }
  return port;
}

std::string FindUsbPort(const std::vector<SerialPortEntry>& ports) {
  for (const SerialPortEntry& port : ports) {
    if (IsDeviceAdapter(port)) return port.devicePath;
  }
  return {};
}

std::string FindUsbPort() {
  return FindUsbPort(ListSerialPorts());
}

}  // namespace quillon
