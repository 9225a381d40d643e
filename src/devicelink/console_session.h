#pragma once
// The console session with the device: the state the transfer window keeps for every exchange (the
// received text, the time-out, the stop flag, the password) and the waits, the login and the quit.
//
// One object lives as long as the window that owns the port. Waiting never spins: every wait hands
// control to the event pump, which sleeps until data arrive, Stop is requested or the time-out passes.
//
// Received bytes are kept in one buffer. A wait that succeeds consumes the text up to its match and
// leaves what followed for the next wait of the same dialogue; a wait that fails drops the text it
// collected (it belongs to an exchange that was given up). Only PurgeInput() discards unread input.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devicelink/event_pump.h"
#include "devicelink/result_codes.h"
#include "devicelink/serial_port.h"
#include "devicelink/transfer_report.h"
#include "model/user_prompt.h"

namespace quillon {

class VoiceConverter;

// The password that opens the device's service menu (its diagnostics log) instead of the console.
inline constexpr std::string_view kServiceMenuPassword = "mubo";

struct CommandReply {
  TransferResult code = trTimeout;
  int deviceError = 0;  // the number of "ERR n" as the device sent it, 0 otherwise
  std::string payload;  // raw device bytes (code page 1251)
};

class ConsoleSession {
 public:
  ConsoleSession(SerialPort& port, EventPump& pump);
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  SerialPort& Port() { return port_; }
  EventPump& Pump() { return pump_; }

  // Dialog boxes and progress; the defaults show nothing (a silent prompt and report).
  void SetPrompt(UserPrompt* prompt) { prompt_ = prompt; }
  UserPrompt& Prompt() const;
  void SetReport(TransferReport* report) { report_ = report; }
  TransferReport& Report() const;

  // Limit of the next wait, in milliseconds.
  int timeoutMs = 1000;
  // Password of the console login (UTF-8).
  std::string password;
  // Where file transfers keep their converted and received files.
  std::string tempFolder;
  // Converts voice files around uploads and downloads; none makes every conversion fail.
  VoiceConverter* converter = nullptr;
  // The firmware job shows transfer progress on its own panel instead of the status bar.
  bool firmwareProgress = false;
  // The line has shown an error in this connection: a reply or a block damaged or missing. The settings
  // drivers then verify what they read and write, as the console itself carries no checksum.
  bool lineErrorSeen = false;
  // Which file and why, after a file transfer ended with trConvertFailed, trWriteFailed or trBadFileName.
  FileFault fileFault;
  // Steps that asked the user nothing more and succeeded (a wrapped command, a login), counted over the
  // session's life: an answer given for the user (the command line's retries) tells by it whether the
  // failing step is the one it answered before.
  int succeededSteps = 0;

  // The Stop button: safe to call from any event handler during a wait, and from a signal-driven
  // notifier; it wakes the pump so the running wait ends at once.
  void RequestStop();
  bool StopRequested() const { return stopRequested_; }
  void ClearStop() { stopRequested_ = false; }

  // Received and not yet consumed (raw bytes).
  std::string_view ReplyBuffer() const { return std::string_view(buffer_).substr(head_); }
  // Discards unread input of the port and of the session.
  void PurgeInput();

  // Writes bytes unchanged; write errors are ignored (the following wait ends by time-out, or at once
  // on a lost line, where nothing is written).
  void SendText(std::string_view bytes);
  void SendByte(std::uint8_t byte);

  // Whether the port lost its line; every wait then ends at once with trLineLost.
  bool LineLost() const { return port_.LineLost(); }
  // The message for a lost line, with the system's reason.
  std::string LineLostText() const { return LineLostMessage(port_.LastError()); }

  // Every wait below ends with trOk, trTimeout, trCancelled (Stop) or trLineLost unless it says more.

  // The reply of a command: up to the prompt "#". Resets the stop flag; uses timeoutMs.
  CommandReply WaitForReply();
  // The number of the last "ERR n" WaitForReply took (0 after "OK"): the message of an unknown device
  // error names it.
  int LastDeviceError() const { return lastDeviceError_; }
  // The same for a reply taken outside WaitForReply (one that came in place of a transfer's last byte).
  void NoteDeviceError(int number) { lastDeviceError_ = number; }
  // Waits (timeoutMs, stop flag reset) until one of the texts occurs in the received text; tests them
  // in the given order after each arrival. Sets found to the index of the text found.
  TransferResult WaitForAnyText(const std::vector<std::string_view>& texts, std::size_t* found = nullptr);
  // Waits until expected occurs; limitMs 0 waits without a limit.
  TransferResult WaitForText(std::string_view expected, int limitMs);
  // One byte within limitMs (timeoutMs is left at limitMs). Keeps the stop flag.
  TransferResult ReadByte(int limitMs, std::uint8_t& byte);

  // Console login with the given password (UTF-8); also trBadPassword or trBusy.
  TransferResult Login(const std::string& loginPassword);
  // Login with up to three attempts and the dialog boxes; may change password after a wrong one.
  DialogOutcome LoginWithDialogs();
  // Ends the console session.
  TransferResult Quit();

 private:
  enum class Event { Data, Stop, LineLost, Timeout };
  using Deadline = std::chrono::steady_clock::time_point;
  // Looks at the received text after each arrival: a result ends the wait, none waits on.
  using Matcher = std::function<std::optional<TransferResult>()>;
  // Whether a wait that ran out of time keeps what it collected (a wait that only collects) or drops it.
  enum class OnTimeout { DropText, KeepText };

  Deadline DeadlineIn(int ms) const;
  // Sleeps in the pump until data, Stop, a lost line or the deadline.
  Event WaitForEvent(Deadline deadline);
  // The one wait every exchange goes through: takes what arrived, asks matcher, sleeps, until matcher
  // gives a result or the wait ends by Stop, a lost line or the deadline.
  TransferResult Await(Deadline deadline, const Matcher& matcher, OnTimeout onTimeout = OnTimeout::DropText);
  // The first of texts to arrive, everything up to its end consumed; what follows stays for the next wait.
  TransferResult WaitForAnyTextUntil(const std::vector<std::string_view>& texts, Deadline deadline, std::size_t* found);
  // Appends what the port has received to the buffer.
  void TakeArrived();
  void Consume(std::size_t count);
  void ClearBuffer();

  SerialPort& port_;
  EventPump& pump_;
  UserPrompt* prompt_ = nullptr;
  TransferReport* report_ = nullptr;
  mutable TransferReport silentReport_;  // shows nothing; used while no report is set
  std::string buffer_;
  std::size_t head_ = 0;  // bytes of buffer_ already consumed (byte reads stay cheap)
  bool dataArrived_ = false;
  bool stopRequested_ = false;
  int lastDeviceError_ = 0;
};

}  // namespace quillon
