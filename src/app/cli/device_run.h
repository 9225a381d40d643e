#pragma once
// What every device subcommand of quillon-cli shares: its options, the dialog boxes answered from them,
// progress on stderr, and one run of Qt's event loop with the port, the session and Ctrl-C.

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/progress_line.h"
#include "devicelink/audio_voice_converter.h"
#include "devicelink/console_session.h"
#include "devicelink/trace_files.h"
#include "devicelink/tracing_serial_port.h"
#include "devicelink/transfer_report.h"
#include "model/user_prompt.h"
#include "platform/device_port_locator.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "platform/stop_on_interrupt.h"
#include "schema/database.h"

namespace quillon::cli {

struct DeviceOptions {
  std::string port;
  std::optional<std::string> password;
  std::string onError = "abort";
  bool files = false;
  bool verify = false;
  std::string replaceFiles;
  std::string deleteFiles;
  bool setNow = false;
  std::optional<std::string> setTime;
  bool quiet = false;
  bool json = false;
  std::string trace;  // --trace FILE: the traffic on the line, for support
  bool traceData = false;
  std::vector<std::string> positional;
};

// Parses the options every device subcommand shares; an error text on a bad command line. extra, when
// given, takes the options of one subcommand: it returns true when it took args[i] (advancing i past a
// value) and may set problem.
using ExtraOption = std::function<bool(const std::vector<std::string>& args, std::size_t& i, std::string& problem)>;
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, DeviceOptions& options,
                                        const ExtraOption& extra = {});

// The dialog boxes of a device run, answered from the options; everything shown goes to stderr.
class DevicePrompt final : public UserPrompt {
 public:
  // succeededSteps, when given, is the session's count of steps that succeeded: "retry" allows three
  // retries in a row of one step, and a success in between starts the count anew.
  DevicePrompt(std::string onError, ProgressLine& progress, const int* succeededSteps = nullptr)
      : onError_(std::move(onError)), progress_(progress), succeededSteps_(succeededSteps) {}

  void ShowMessage(const std::string& text) override { Print(text); }
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override;
  ModalResult ShowErrorAbortRetry(const std::string& text) override;
  void ShowError(const std::string& text) override { Print(text); }
  ModalResult ShowQuery(const std::string& text) override;
  ModalResult ShowQueryAll(const std::string& text) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string&, const std::string&) override;

 private:
  ModalResult RetryOrAbort();
  void Print(const std::string& text) { progress_.PrintLine(text); }

  std::string onError_;
  ProgressLine& progress_;
  const int* succeededSteps_;
  int retriesInARow_ = 0;
  int succeededAtLastRetry_ = 0;
};

// Progress of a transfer: on a terminal one line redrawn in place, otherwise the entry statuses and the
// status text as lines, percentages only every tenth.
class StderrReport final : public TransferReport {
 public:
  explicit StderrReport(ProgressLine& progress) : progress_(progress) {}

  std::vector<std::string> names;
  std::string lastStatus;

  void SetStatusText(int panel, const std::string& text) override;
  void SelectEntry(int index) override;
  void SetEntryStatus(int, const std::string& text) override;
  void SetProgramText(const std::string& text) override;
  void SetProgramProgress(int percent) override;

 private:
  ProgressLine& progress_;
  int lastTenth_ = -1;
};

// Qt's event loop, the port, the session and Ctrl-C for the length of one subcommand.
class DeviceRun {
 public:
  explicit DeviceRun(const DeviceOptions& options);
  ~DeviceRun();
  DeviceRun(const DeviceRun&) = delete;
  DeviceRun& operator=(const DeviceRun&) = delete;

  // Opens the port and logs in; reads the device information into the database. Messages were shown.
  // The database reports through this run's prompt from then on.
  bool Connect(const DeviceOptions& options, const Database& database);
  // False (the reason shown) when a trace was asked for and its file could not be made: the run must not
  // talk to the device untraced.
  bool Ready() const { return traceReady_; }
  // The exit status of a run that could not connect: a file error when the trace could not be made.
  int FailedStatus() const;

  // What Ctrl-C does; by default it is the Stop button. The third Ctrl-C ends the program whatever this
  // does.
  std::function<void()> onInterrupt;

 private:
  static int& Argc();
  static char** Argv();

  // The line as the session sees it: the port itself, or the port traced.
  SerialPort& Line() { return tracing_ ? static_cast<SerialPort&>(*tracing_) : port_; }

  // Constructed first: the session below uses them.
  QCoreApplication app_{Argc(), Argv()};
  QtSerialPort port_;
  QtEventPump pump_;
  FileTraceSink traceSink_;
  bool traceReady_ = true;
  std::unique_ptr<TracingSerialPort> tracing_;

 public:
  ProgressLine progress;
  StderrReport report{progress};
  ConsoleSession session{Line(), pump_};
  DevicePortLocator ports;

 private:
  DevicePrompt prompt_;
  AudioVoiceConverter converter_;
  StopOnInterrupt stop_;
  std::filesystem::path tempFolder_;
};

int UsageError(const std::string& name, const std::string& problem);

// The database of a settings file, or a fresh one of the selected configuration when it does not exist
// and mayBeNew (reading into a new file). Null with status set when it could not be loaded.
std::unique_ptr<Database> LoadDatabase(const std::string& name, const std::filesystem::path& path, bool mayBeNew,
                                       int& status);

// The settings file named on the command line, or an untitled default database when none is named
// (the commands that only talk to the device need no file).
std::unique_ptr<Database> FileOrUntitledDatabase(const std::string& command, const DeviceOptions& options, int& status);

// The --help lines of the options every device subcommand takes.
extern const char* const kCommonHelp;

}  // namespace quillon::cli
