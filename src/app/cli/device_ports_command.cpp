// ports: the serial ports present, the device's USB adapter marked, and for each whether this user can
// open it now, with the reason when not (no permission, held by another program).

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/device_run.h"
#include "app/cli/json_text.h"
#include "platform/qt_serial_port.h"
#include "platform/usb_port_finder.h"

namespace quillon::cli {
namespace {

// Gives four lowercase hex digits with zero padding, so 0x1a becomes "001a", or an empty string
// when the id is absent.
std::string HexId(const std::optional<std::uint16_t>& id) {
  if (!id) return {};
  char text[8];
  std::snprintf(text, sizeof text, "%04x", *id);
  return text;
}

// One port as listed, together with the result of actually trying to open it.
struct PortState {
  SerialPortEntry port;
  bool adapter = false;
  bool opens = false;
  std::string reason;  // why it would not open
};

// Absent ids, and the reason of a port that opens, become JSON null rather than empty strings.
std::string JsonOf(const PortState& state) {
  JsonObject object;
  object.Add("path", state.port.devicePath)
      .Add("description", state.port.product)
      .Add("manufacturer", state.port.manufacturer)
      .Add("serialNumber", state.port.serial);
  if (state.port.vendorId) {
    object.Add("vendorId", HexId(state.port.vendorId));
  } else {
    object.AddNull("vendorId");
  }
  if (state.port.productId) {
    object.Add("productId", HexId(state.port.productId));
  } else {
    object.AddNull("productId");
  }
  object.Add("deviceAdapter", state.adapter).Add("simulated", state.port.simulated).Add("opens", state.opens);
  if (state.opens) {
    object.AddNull("reason");
  } else {
    object.Add("reason", state.reason);
  }
  return object.Text();
}

void PrintText(const PortState& state) {
  const SerialPortEntry& port = state.port;
  std::cout << port.devicePath;
  if (state.adapter) std::cout << "  [адаптер устройства]";
  std::cout << "\n";
  auto field = [](const char* caption, const std::string& value) {
    // Empty values are left out of the listing.
    if (!value.empty()) std::cout << "    " << caption << ": " << value << "\n";
  };
  field("описание", port.product);
  field("изготовитель", port.manufacturer);
  field("серийный номер", port.serial);
  // The pair is shown when either id is present, and a missing one prints as empty, as in "0403:".
  if (port.vendorId || port.productId) field("USB VID:PID", HexId(port.vendorId) + ":" + HexId(port.productId));
  if (port.simulated) field("источник", "файл адаптера (QUILLON_USB_ADAPTER_FILE)");
  if (state.opens) {
    std::cout << "    открывается\n";
  } else {
    std::string reason = state.reason;
    // Each line break in the reason is followed by six spaces of indent. The search then resumes
    // inside the inserted text, past the new line break, so it is not found again.
    for (std::size_t at = reason.find('\n'); at != std::string::npos; at = reason.find('\n', at + 6)) {
      reason.replace(at, 1, "\n      ");
    }
    std::cout << "    не открывается: " << reason << "\n";
  }
}

int RunPorts(const std::vector<std::string>& args) {
  bool json = false;
  // Only --json is accepted, and any other argument is a usage error.
  for (const std::string& arg : args) {
    if (arg == "--json") {
      json = true;
    } else {
      return UsageError("ports", "unknown argument " + arg);
    }
  }
  // QCoreApplication keeps references to argc and argv, so they are static and outlive the
  // application object.
  static int argc = 1;
  static char name[] = "quillon-cli";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  std::vector<PortState> states;
  // The ports are listed only after the application object exists.
  for (SerialPortEntry& port : ListSerialPorts()) {
    PortState state;
    state.adapter = IsDeviceAdapter(port);
    QtSerialPort probe;
    // Each port is really opened and closed again, so the answer reflects this user's permissions
    // and any program holding the port now.
    state.opens = probe.Open(port.devicePath);
    if (!state.opens) state.reason = probe.LastError();
    probe.Close();
    // The entry is moved into the state only after probing, because the probe still uses
    // devicePath.
    state.port = std::move(port);
    states.push_back(std::move(state));
  }
  if (json) {
    std::vector<std::string> items;
    for (const PortState& state : states) items.push_back(JsonOf(state));
    std::cout << JsonArray(items) << "\n";
    return kSuccess;
  }
  // Only the text form says that no ports were found, while JSON gives an empty array.
  if (states.empty()) std::cout << "Последовательных портов нет.\n";
  for (const PortState& state : states) PrintText(state);
  return kSuccess;
}

const Registration portsCommand{
    {"ports", "ports [--json]", "the serial ports present, the device's USB adapter marked, and whether each opens",
     "For each port: its path, USB description, manufacturer, serial number and VID:PID, and whether\n"
     "this user can open it now, with the reason when not (no permission, held by another program).\n"
     "The adapter is the port whose serial number starts with \"OR\" and whose description is\n"
     "\"RM72xUSB\". A simulated device's adapter file named by QUILLON_USB_ADAPTER_FILE is listed too.\n"
     "  --json                  one JSON array of {path, description, manufacturer, serialNumber,\n"
     "                          vendorId, productId, deviceAdapter, simulated, opens, reason}\n",
     RunPorts}};

}  // namespace
}  // namespace quillon::cli
