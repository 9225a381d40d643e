// firmware and reset: the boot loader's two dialogues, on the same job as the transfer window's panel.
// The panel's instructions go to stderr; "Далее" is pressed at once (the command line itself is the
// confirmation, for the reset with --yes), Ctrl-C is "Отмена" for as long as the panel allows it.

#include <QTimer>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/device_run.h"
#include "devicelink/boot_loader_job.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// Adapts the boot-loader job's panel to the command line. Instructions and percentages go to the
// progress line. Next is ignored because RunJob presses it itself. The cancel state is recorded
// for the Ctrl-C handler.
class StderrPanel final : public BootLoaderPanel {
 public:
  explicit StderrPanel(ProgressLine& progress) : progress_(progress) {}

  // Mirrors the panel's last SetCancelEnabled; RunJob's interrupt handler reads it.
  bool cancelEnabled = true;

  void SetInstruction(const std::string& text) override {
    // The image's name comes again with the transfer's own progress.
    if (text.rfind("Файл: ", 0) == 0) {
      progress_.Note(text);
    } else {
      progress_.PrintLine(text);
    }
  }
  void ShowProgress(int percent) override {
    progress_.SetFilePercent(percent);
    // Zero percent only updates the file percentage; a note is added only from 1% on.
    if (percent > 0) progress_.Note("  " + std::to_string(percent) + "%");
  }
  // Nothing to enable, because Next is pressed programmatically.
  void SetNextEnabled(bool) override {}
  void SetCancelEnabled(bool enabled) override { cancelEnabled = enabled; }

 private:
  ProgressLine& progress_;
};

enum class Job { Firmware, Reset };

// Runs one boot-loader job, a firmware upload or a full reset, on a DeviceRun; image is used only
// for the upload. Returns kSuccess only when the outcome is Done, and kDeviceError for any other
// outcome.
int RunJob(Job kind, const DeviceOptions& options, const std::string& image) {
  DeviceRun run(options);
  // A run that is not ready returns kFileError before the job is created.
  if (!run.Ready()) return kFileError;
  StderrPanel panel(run.progress);
  BootLoaderJob job(run.session, run.ports, panel);
  // Ctrl-C presses Cancel while the panel allows it. Otherwise it only prints a message, and the
  // job goes on.
  run.onInterrupt = [&] {
    if (panel.cancelEnabled) {
      job.PressCancel();
    } else {
      run.progress.PrintLine("Сброс настроек уже идет, прервать его нельзя.");
    }
  };
  run.progress.PrintLine(kBootLoaderConnectText);
  // "Далее", once the job waits for it.
  QTimer::singleShot(0, [&job] { job.PressNext(); });
  const BootLoaderOutcome outcome = kind == Job::Firmware ? job.UploadFirmware(image) : job.FullReset();
  // Any outcome other than Done, a cancel included, gives kDeviceError.
  return outcome == BootLoaderOutcome::Done ? kSuccess : kDeviceError;
}

int RunFirmware(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("firmware", *problem);
  if (options.positional.size() != 1) return UsageError("firmware", "one firmware image is needed");
  const std::string& image = options.positional[0];
  std::error_code error;
  // The error_code overload keeps a failed check from throwing. A missing or non-regular path is a
  // file error before the device is touched.
  if (!fs::is_regular_file(image, error)) {
    std::cerr << "quillon-cli firmware: " << image << ": файл прошивки не найден\n";
    return kFileError;
  }
  return RunJob(Job::Firmware, options, image);
}

int RunReset(const std::vector<std::string>& args) {
  DeviceOptions options;
  bool confirmed = false;
  // Consumes only --yes; other arguments go back to ParseOptions.
  auto yes = [&](const std::vector<std::string>& list, std::size_t& i, std::string&) {
    if (list[i] != "--yes") return false;
    confirmed = true;
    return true;
  };
  if (auto problem = ParseOptions(args, options, yes)) return UsageError("reset", *problem);
  if (!options.positional.empty()) return UsageError("reset", "no arguments besides the options");
  // Without --yes, the reset is refused with kUsage and the device is not contacted.
  if (!confirmed) {
    std::cerr << "quillon-cli reset: полный сброс удаляет все настройки и файлы сообщений устройства. "
                 "Чтобы выполнить его, добавьте --yes.\n";
    return kUsage;
  }
  return RunJob(Job::Reset, options, {});
}

const char* const kBootLoaderHelp =
    "The device's boot loader speaks only right after power-on: when the instruction appears, switch\n"
    "the device off and, after a few seconds, on again. On the USB adapter the run notices the adapter\n"
    "going and coming back, exactly as the program's window does, and then follows the loader.\n";

const Registration firmwareCommand{
    {"firmware", "firmware IMAGE [--port PATH] [--quiet]",
     "upload a firmware image through the device's boot loader; exit 0 only when the upload completed",
     std::string(kBootLoaderHelp) + "Ctrl-C cancels while the loader has not started the transfer, or stops it.\n" +
         kCommonHelp,
     RunFirmware}};
const Registration resetCommand{
    {"reset", "reset --yes [--port PATH] [--quiet]",
     "full reset: the boot loader clears every setting and voice file on the device (needs --yes)",
     std::string(kBootLoaderHelp) +
         "Ctrl-C cancels until the loader has been told to reset; from then on the reset runs to its end.\n" +
         kCommonHelp,
     RunReset}};

}  // namespace
}  // namespace quillon::cli
