/*
 * Runs the diagnostics session: opens the port, logs into the service menu, chooses the log
 * stream, reads it byte by byte into the view, then leaves the menu. PressPause and PressClose set
 * flags and, in the phases where waits may be interrupted, request Stop so the running wait ends.
 * Start wraps RunLogSession, always closes the port afterwards and shows an error box for
 * failures. Lost records the port's reason so that message can still be built after the port is
 * closed.
 */
#include "devicelink/diagnostics_log.h"

#include <cstdint>

namespace quillon {
namespace {

constexpr const char* kMenuPrompt = "Your choice: ";
constexpr int kExchangeMs = 1000;
constexpr int kLoginAttempts = 3;

}  // namespace

DiagnosticsLog::DiagnosticsLog(ConsoleSession& session, DevicePorts& ports, LogView& view)
    : session_(session), ports_(ports), view_(view) {}

void DiagnosticsLog::PressPause() {
  logPause_ = true;
  // Stop is requested only while streaming; in other phases the flag is read at the next check.
  if (phase_ == Phase::Streaming) session_.RequestStop();
}

void DiagnosticsLog::PressClose() {
  logClose_ = true;
  // While the menu is being left the exchange must finish, or the device stays in its menu.
  if (phase_ == Phase::Connecting || phase_ == Phase::Streaming) session_.RequestStop();
}

LogSessionResult DiagnosticsLog::Start() {
  // Flags from an earlier session are reset so they cannot end this one at once.
  logPause_ = logClose_ = false;
  view_.SetPauseEnabled(false);
  const LogSessionResult result = RunLogSession();
  phase_ = Phase::Idle;
  // The port is closed on every result, including a successful pause or close.
  session_.Port().Close();
  view_.SetBusyCursor(false);
  view_.SetPauseEnabled(false);
  if (result == LogSessionResult::PortFailed) {
    const char* text = ports_.IsUsb() ? "Не удалось открыть USB порт." : "Не удалось открыть COM порт.";
    session_.Prompt().ShowError(PortOpenMessage(text, portError_));
  } else if (result == LogSessionResult::LineLost) {
    session_.Prompt().ShowError(LineLostMessage(lostReason_));
  } else if (result == LogSessionResult::NoDialogue) {
    session_.Prompt().ShowError("Ошибка связи с устройством. Проверьте подключение.");
  }
  return result;
}

LogSessionResult DiagnosticsLog::RunLogSession() {
  phase_ = Phase::Connecting;
  view_.SetBusyCursor(true);
  session_.timeoutMs = kExchangeMs;
  // A device that is not found fails like a port that would not open.
  if (OpenDevicePort(session_.Port(), ports_, portError_) != PortOpenResult::Opened) {
    return LogSessionResult::PortFailed;
  }

  session_.PurgeInput();
  TransferResult result = trTimeout;
  // Only time-outs are retried, and not once Close was pressed.
  for (int attempt = 0; attempt < kLoginAttempts && result == trTimeout && !logClose_; ++attempt) {
    result = session_.Login(std::string(kServiceMenuPassword));
  }
  // "Закрыть" while connecting ends the session at once; the next login leaves the menu anyway.
  if (result == trLineLost) return Lost();
  if (logClose_) return LogSessionResult::Closed;
  if (result != trOk) return LogSessionResult::NoDialogue;
  session_.PurgeInput();
  session_.SendText("1\r");
  result = session_.WaitForText(kMenuPrompt, kExchangeMs);
  if (result == trLineLost) return Lost();
  // The menu was already entered here, so it is left properly before reporting Closed.
  if (logClose_) {
    Leave();
    return LogSessionResult::Closed;
  }
  view_.SetBusyCursor(false);
  if (result != trOk) return LogSessionResult::NoDialogue;

  view_.SetPauseEnabled(true);
  // A lost line skips Leave, since nothing can be sent to the device.
  if (!Stream()) return Lost();
  return Leave();
}

LogSessionResult DiagnosticsLog::Lost() {
  lostReason_ = session_.Port().LastError();
  return LogSessionResult::LineLost;
}

bool DiagnosticsLog::Stream() {
  phase_ = Phase::Streaming;
  splitter_.Clear();
  while (!StopWanted()) {
    std::uint8_t byte = 0;
    const TransferResult result = session_.ReadByte(kExchangeMs, byte);
    if (result == trLineLost) return false;
    // A Stop flag raised without Pause or Close would make every later ReadByte end as cancelled,
    // because ReadByte keeps the flag; clearing it lets streaming go on.
    if (result == trCancelled && !StopWanted()) session_.ClearStop();
    // Time-outs and cleared stops just loop, so the stream waits until Pause or Close.
    if (result != trOk) continue;
    const char ch = static_cast<char>(byte);
    splitter_.Append(std::string_view(&ch, 1));
    // Messages end with a closing brace, so the splitter is asked for complete messages only after
    // one arrives.
    if (ch != '}') continue;
    while (std::optional<std::string> message = splitter_.Next()) view_.AddLogLine(*message);
  }
  return true;
}

LogSessionResult DiagnosticsLog::Leave() {
  phase_ = Phase::Leaving;
  view_.SetPauseEnabled(false);
  view_.SetBusyCursor(true);
  session_.PurgeInput();
  session_.SendText("3\r");
  // Menu item 3 stops the stream; the returning menu prompt confirms it before the menu is left.
  if (const TransferResult r = session_.WaitForText(kMenuPrompt, kExchangeMs); r != trOk) {
    return r == trLineLost ? Lost() : LogSessionResult::NoDialogue;
  }
  session_.PurgeInput();
  session_.SendText("6\r");
  // The device echoes the choice as it leaves the menu.
  if (const TransferResult r = session_.WaitForText("6\r", kExchangeMs); r != trOk) {
    return r == trLineLost ? Lost() : LogSessionResult::NoDialogue;
  }
  view_.SetBusyCursor(false);
  return logClose_ ? LogSessionResult::Closed : LogSessionResult::Paused;
}

}  // namespace quillon
