#pragma once
// The diagnostics session: the service menu's password opens it, menu item 1 starts the device's log
// stream, item 3 stops it and "6" leaves the menu. The port is opened for the session only, whatever
// the main window's connection.

#include <string>
#include <string_view>

#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"
#include "devicelink/log_message_parser.h"

namespace quillon {

// The window's side: the grid that receives messages, the "Стоп" button and the cursor.
class LogView {
 public:
  virtual ~LogView() = default;
  // A message as it came (device bytes between the braces).
  virtual void AddLogLine(std::string_view deviceText) = 0;
  virtual void SetPauseEnabled(bool enabled) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
};

enum class LogSessionResult : int {
  Paused = 0,      // "Стоп"
  Closed = 1,      // "Закрыть"
  PortFailed = 2,  // the port would not open
  NoDialogue = 3,  // no login, no menu or no echo when leaving
  LineLost = 4,    // the line went away; the menu cannot be left
};

class DiagnosticsLog {
 public:
  DiagnosticsLog(ConsoleSession& session, DevicePorts& ports, LogView& view);

  // "Стоп" and "Закрыть" while a session runs; safe to call from event handlers during its waits.
  void PressPause();
  void PressClose();
  bool Running() const { return phase_ != Phase::Idle; }

  // "Старт": runs a session, closes the port and tells the user what went wrong (nothing for Paused
  // and Closed).
  LogSessionResult Start();
  // The session itself, without the closing and the messages.
  LogSessionResult RunLogSession();

 private:
  enum class Phase { Idle, Connecting, Streaming, Leaving };

  bool StopWanted() const { return logPause_ || logClose_; }
  // Receives until "Стоп" or "Закрыть"; false when the line was lost.
  bool Stream();
  LogSessionResult Leave();
  // Keeps the system's reason before the port is closed.
  LogSessionResult Lost();

  ConsoleSession& session_;
  DevicePorts& ports_;
  LogView& view_;
  LogStreamSplitter splitter_;
  bool logPause_ = false;
  bool logClose_ = false;
  Phase phase_ = Phase::Idle;
  std::string portError_;
  std::string lostReason_;
};

}  // namespace quillon
