/*
 * Opens the device's port, logs in and reads the device information for the main window, and ends
 * the console session on disconnect. OpenDevicePort closes whatever port was open, asks the
 * locator for a path and opens it. Connect turns that result into an error box, then repeats the
 * session's dialog login and the information read until one succeeds or the run ends.
 */
#include "devicelink/connection.h"

#include "devicelink/object_commands.h"

namespace quillon {

PortOpenResult OpenDevicePort(SerialPort& port, PortLocator& locator, std::string& reason) {
  reason.clear();
  // Closing first means a new open never lands on a port still held by an earlier connection.
  port.Close();
  const std::string path = locator.ChooseDevicePort();
  if (path.empty()) return PortOpenResult::NotFound;
  if (port.Open(path)) return PortOpenResult::Opened;
  reason = port.LastError();
  // A port that failed to open is closed again, so no half-open handle is left for the next
  // attempt.
  port.Close();
  return PortOpenResult::Failed;
}

std::string PortOpenMessage(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + "\n" + reason;
}

bool Connect(ConsoleSession& session, PortLocator& locator, const std::string& password, const KT_TYPE& infoTable,
             const std::function<void(const std::string& payload)>& applyInfo) {
  std::string reason;
  switch (OpenDevicePort(session.Port(), locator, reason)) {
    case PortOpenResult::NotFound:
      session.Prompt().ShowError("Устройство не обнаружено");
      return false;
    case PortOpenResult::Failed:
      session.Prompt().ShowError(PortOpenMessage("Не удалось открыть COM порт.", reason));
      return false;
    case PortOpenResult::Opened:
      break;
  }
  session.password = password;
  session.lineErrorSeen = false;  // a new connection starts trusting its line
  DialogOutcome outcome = DialogOutcome::doRetry;
  while (outcome == DialogOutcome::doRetry) outcome = session.LoginWithDialogs();
  if (outcome != DialogOutcome::doDone) return false;
  // A read outcome that neither ends the run nor is done makes the loop read the information
  // again.
  for (;;) {
    std::string payload;
    // The device information goes into the settings file and the device panel: it is read twice and
    // taken only when both replies agree, which costs one short reply per connection.
    const auto* table = dynamic_cast<const KT_TABLE*>(&infoTable);
    outcome = table ? ReadTable(session, *table, payload, true) : ReadObject(session, infoTable, payload);
    if (EndsRun(outcome)) return false;
    if (outcome == DialogOutcome::doDone) {
      if (applyInfo) applyInfo(payload);
      return true;
    }
  }
}

void Disconnect(ConsoleSession& session) {
  // The short limit keeps Quit's wait brief; its result is ignored and the port is closed
  // regardless.
  session.timeoutMs = 100;
  session.PurgeInput();
  session.Quit();
  session.Port().Close();
}

}  // namespace quillon
