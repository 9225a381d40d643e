#pragma once
// Opening the device's port and the Connect and Disconnect procedures of the main window.

#include <functional>
#include <string>

#include "devicelink/console_session.h"
#include "model/kt_type.h"

namespace quillon {

// Finds the port the device is on: the adapter's tty on a USB configuration, the configured serial port
// otherwise, or the path the user named.
class PortLocator {
 public:
  virtual ~PortLocator() = default;
  // The device path to open; empty when no device was found.
  virtual std::string ChooseDevicePort() = 0;
  // Whether the device is reached through its USB adapter (decides the wording of open failures).
  virtual bool IsUsb() const = 0;
};

enum class PortOpenResult { Opened, NotFound, Failed };

// Closes the port, chooses it and opens it. On failure reason holds the system's explanation.
PortOpenResult OpenDevicePort(SerialPort& port, PortLocator& locator, std::string& reason);

// The error box text for a port that would not open: the message, then the system's reason on a
// second line when there is one.
std::string PortOpenMessage(const std::string& message, const std::string& reason);

// Opens the port, logs in with password (the session keeps a corrected one) and reads the device
// information table, whose payload goes to applyInfo. Shows its own messages. True when connected.
bool Connect(ConsoleSession& session, PortLocator& locator, const std::string& password, const KT_TYPE& infoTable,
             const std::function<void(const std::string& payload)>& applyInfo);
// Ends the console session and closes the port; never fails.
void Disconnect(ConsoleSession& session);

}  // namespace quillon
