#pragma once
// Firmware upload and full reset: both talk to the device's boot loader, which speaks only for a moment
// right after the device is switched on. The user confirms with "Далее", then switches the device off
// and on; on a USB configuration the adapter vanishes and returns with it, which is how the program
// knows the loader is about to speak. Every text, byte and time limit of the loader's dialogue is fixed
// by the loader and must stay exactly as written here.

#include <optional>
#include <string>

#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"

namespace quillon {

// What the panel says while the job waits for "Далее".
inline constexpr const char* kBootLoaderConnectText =
    "Убедитесь, что устройство подключено к компьютеру и включено в сеть.";

// The panel that guides the user: its text, its progress bar and its two buttons.
class BootLoaderPanel {
 public:
  virtual ~BootLoaderPanel() = default;
  virtual void SetInstruction(const std::string& text) = 0;
  // Shows the progress bar at percent (0..100).
  virtual void ShowProgress(int percent) = 0;
  virtual void SetNextEnabled(bool enabled) = 0;
  virtual void SetCancelEnabled(bool enabled) = 0;
};

// How a job ended; the user has been told already.
enum class BootLoaderOutcome { Done, Cancelled, NotFound, PortFailed, NoAnswer, UploadFailed, UploadStopped };

class BootLoaderJob {
 public:
  // How often the adapter's presence is checked while the user switches the device off and on.
  static constexpr int kAdapterPollMs = 200;
  // A device node that has just appeared may refuse to open while the system sets its permissions:
  // opening it is tried again every so often for a while before the job gives up.
  static constexpr int kReopenRetryMs = 100;
  static constexpr int kReopenLimitMs = 1500;

  BootLoaderJob(ConsoleSession& session, DevicePorts& ports, BootLoaderPanel& panel);

  // "Далее" and "Отмена"; safe to call from event handlers while the job waits.
  void PressNext();
  void PressCancel();

  // Each runs the whole dialogue, shows its final message and leaves the port closed.
  BootLoaderOutcome UploadFirmware(const std::string& firmwarePath);
  BootLoaderOutcome FullReset();

 private:
  enum class Start { Ready, Cancelled, Failed };
  // Waits for "Далее", opens the port, asks for the power cycle and follows the adapter through it.
  Start CommonStart(const std::string& instruction, BootLoaderOutcome& failure);
  // The common start; the outcome when the job ended there.
  std::optional<BootLoaderOutcome> Begin(const std::string& instruction);
  bool WaitForNext();
  // Polls the adapter until its presence equals present; false when the user cancelled.
  bool WaitForAdapter(bool present, std::string& path);
  // Opens the adapter that came back, trying again for a while; Failed (reason shown) or Cancelled.
  Start OpenReturnedAdapter(const std::string& path, BootLoaderOutcome& failure);
  // The message of a dialogue that ended without the loader's answer: a lost line says so.
  void ShowNoAnswer();
  void ShowOpenFailure(const std::string& reason);
  BootLoaderOutcome RunUpload(const std::string& firmwarePath);
  BootLoaderOutcome RunReset();

  ConsoleSession& session_;
  DevicePorts& ports_;
  BootLoaderPanel& panel_;
  bool nextPressed_ = false;
};

}  // namespace quillon
