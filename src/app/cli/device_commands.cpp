// Device subcommands of quillon-cli: info, read, write and clock, over the same device link as the
// transfer window. Dialog boxes become options (--on-error, --replace-files, --delete-files), Ctrl-C
// is the Stop button, progress goes to stderr.

#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "devicelink/audio_voice_converter.h"
#include "devicelink/clock_commands.h"
#include "devicelink/connection.h"
#include "devicelink/console_session.h"
#include "devicelink/object_commands.h"
#include "devicelink/settings_drivers.h"
#include "model/device_configuration.h"
#include "model/user_prompt.h"
#include "platform/device_port_locator.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "platform/stop_on_interrupt.h"
#include "schema/database.h"
#include "schema/settings_file.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// How many times in a row "--on-error retry" repeats a failed item before it gives up.
constexpr int kMaxRetriesInARow = 3;

struct DeviceOptions {
  std::string port;
  std::optional<std::string> password;
  std::string onError = "abort";
  bool files = false;
  std::string replaceFiles;
  std::string deleteFiles;
  bool setNow = false;
  std::optional<std::string> setTime;
  std::vector<std::string> positional;
};

// Parses the options every device subcommand shares; an error text on a bad command line.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, DeviceOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& target) -> bool {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--port") {
      if (!value(options.port)) return "--port needs a device path";
    } else if (arg == "--password") {
      if (!value(text)) return "--password needs a value";
      options.password = text;
    } else if (arg == "--on-error") {
      if (!value(options.onError) ||
          (options.onError != "abort" && options.onError != "retry" && options.onError != "skip")) {
        return "--on-error takes abort, retry or skip";
      }
    } else if (arg == "--files") {
      options.files = true;
    } else if (arg == "--replace-files" || arg == "--delete-files") {
      std::string& target = arg == "--replace-files" ? options.replaceFiles : options.deleteFiles;
      if (!value(target) || (target != "always" && target != "never")) return arg + " takes always or never";
    } else if (arg == "--set-now") {
      options.setNow = true;
    } else if (arg == "--set") {
      if (!value(text)) return "--set needs \"DDMMYY HHMM SS\"";
      options.setTime = text;
    } else if (!arg.empty() && arg[0] == '-') {
      return "unknown option " + arg;
    } else {
      options.positional.push_back(arg);
    }
  }
  return std::nullopt;
}

// The dialog boxes of a device run, answered from the options; everything shown goes to stderr.
class DevicePrompt final : public UserPrompt {
 public:
  explicit DevicePrompt(std::string onError) : onError_(std::move(onError)) {}

  void ShowMessage(const std::string& text) override { Print(text); }
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override {
    Print(text);
    if (onError_ == "skip") return ModalResult::Ignore;
    return RetryOrAbort();
  }
  ModalResult ShowErrorAbortRetry(const std::string& text) override {
    Print(text);
    return RetryOrAbort();
  }
  void ShowError(const std::string& text) override { Print(text); }
  ModalResult ShowQuery(const std::string& text) override {
    Print(text + " -> Нет");
    return ModalResult::No;
  }
  ModalResult ShowQueryAll(const std::string& text) override {
    Print(text + " -> Нет");
    return ModalResult::No;
  }
  std::optional<std::string> AskText(const std::string& caption, const std::string&, const std::string&) override {
    Print(caption + " (--password)");
    return std::nullopt;
  }

 private:
  ModalResult RetryOrAbort() {
    if (onError_ == "retry" && retries_ < kMaxRetriesInARow) {
      ++retries_;
      return ModalResult::Retry;
    }
    return ModalResult::Abort;
  }
  static void Print(const std::string& text) { std::cerr << text << "\n"; }

  std::string onError_;
  int retries_ = 0;
};

// Progress on stderr: the entry statuses and the status text, percentages only every tenth.
class StderrReport final : public TransferReport {
 public:
  std::vector<std::string> names;
  std::string lastStatus;

  void SetStatusText(int panel, const std::string& text) override {
    if (panel != 1 || text == lastStatus) return;
    lastStatus = text;
    const std::size_t percent = text.rfind('%');
    if (percent != std::string::npos && percent + 1 == text.size()) {
      const std::size_t digits = text.find_last_not_of("0123456789", percent - 1) + 1;
      const int value = std::atoi(text.substr(digits, percent - digits).c_str());
      if (value != 100 && value / 10 == lastTenth_) return;
      lastTenth_ = value / 10;
    } else {
      lastTenth_ = -1;
    }
    std::cerr << "  " << text << "\n";
  }
  void SelectEntry(int index) override {
    std::cerr << "[" << index + 1 << "/" << names.size() << "] "
              << (index < static_cast<int>(names.size()) ? names[index] : "") << "\n";
  }
  void SetEntryStatus(int, const std::string& text) override { std::cerr << "  -> " << text << "\n"; }

 private:
  int lastTenth_ = -1;
};

// Qt's event loop, the port, the session and Ctrl-C for the length of one subcommand.
class DeviceRun {
 public:
  explicit DeviceRun(const DeviceOptions& options)
      : prompt_(options.onError), scopedPrompt_(prompt_), stop_([this] {
          // A Stop between two exchanges is forgotten by design; the third Ctrl-C ends the program.
          if (stop_.Interrupts() >= 3) std::_Exit(130);
          session.RequestStop();
        }) {
    session.SetPrompt(&prompt_);
    session.SetReport(&report);
    session.converter = &converter_;
    char pattern[] = "/tmp/quillon-cli-XXXXXX";
    if (const char* folder = mkdtemp(pattern)) tempFolder_ = folder;
    session.tempFolder = tempFolder_.string();
  }
  ~DeviceRun() {
    if (session.Port().IsOpen()) Disconnect(session);
    std::error_code ignored;
    if (!tempFolder_.empty()) fs::remove_all(tempFolder_, ignored);
  }

  // Opens the port and logs in; reads the device information into info. Messages were shown.
  bool Connect(const DeviceOptions& options, const Database& database) {
    const DeviceConfiguration& configuration = database.configuration;
    DevicePortLocator locator(configuration.ConfigID, 3, options.port);
    std::string password = options.password.value_or("");
    if (!options.password) {
      if (KT_RECORD* record = database.sysParam ? database.sysParam->FindRecord("Password[1]") : nullptr) {
        password = record->GetValue();
      }
    }
    return quillon::Connect(session, locator, password, *database.deviceInfo,
                            [&](const std::string& payload) { database.deviceInfo->ParseDeviceLine(payload); });
  }

 private:
  static int& Argc() {
    static int argc = 1;
    return argc;
  }
  static char** Argv() {
    static char name[] = "quillon-cli";
    static char* argv[] = {name, nullptr};
    return argv;
  }

  // Constructed first: the session below uses them.
  QCoreApplication app_{Argc(), Argv()};
  QtSerialPort port_;
  QtEventPump pump_;

 public:
  StderrReport report;
  ConsoleSession session{port_, pump_};

 private:
  DevicePrompt prompt_;
  ScopedPrompt scopedPrompt_;
  AudioVoiceConverter converter_;
  StopOnInterrupt stop_;
  fs::path tempFolder_;
};

int UsageError(const std::string& name, const std::string& problem) {
  std::cerr << "quillon-cli " << name << ": " << problem << "\n";
  return kUsage;
}

// The database of a settings file, or a fresh one of the selected configuration when it does not exist
// (reading into a new file).
std::unique_ptr<Database> LoadDatabase(const std::string& name, const fs::path& path, bool mayBeNew, int& status) {
  std::unique_ptr<Database> database;
  status = kSuccess;
  if (!fs::exists(path)) {
    if (!mayBeNew) {
      std::cerr << "quillon-cli " << name << ": " << path.string() << ": no such file\n";
      status = kFileError;
      return nullptr;
    }
    database = AssembleDatabase(path, DefaultConfiguration());
  } else {
    try {
      if (!OpenDatabaseFile(database, path)) status = kRefused;
    } catch (const LoadError& error) {
      std::cerr << "[" << error.section << "] " << error.what() << "\n";
      status = kRefused;
    } catch (const FileError& error) {
      std::cerr << "quillon-cli " << name << ": " << error.what() << "\n";
      status = kFileError;
    }
    if (status != kSuccess) return nullptr;
  }
  if (database->messagesFolder.empty()) database->messagesFolder = MessagesFolderOf(path);
  return database;
}

bool Contains(const KT_TABLE& outer, const KT_TABLE* inner) {
  for (int i = 0; i < outer.RecordCount(); ++i) {
    const auto* sub = outer.RecordAt(i)->ValueAs<KT_TABLE>();
    if (sub && (sub == inner || Contains(*sub, inner))) return true;
  }
  return false;
}

// The leaf tables named (a named group stands for the leaves under it), or every leaf.
std::optional<std::vector<TransferEntry>> SelectTables(const Database& database,
                                                       const std::vector<std::string>& names) {
  std::vector<TransferEntry> entries;
  const std::vector<KT_TABLE*> leaves = database.LeafTables();
  for (KT_TABLE* leaf : leaves) {
    bool wanted = names.empty();
    for (const std::string& name : names) {
      const KT_TABLE* table = database.FindTable(name);
      if (table && (table == leaf || Contains(*table, leaf))) wanted = true;
    }
    if (wanted) entries.push_back({leaf->GetDescription(), leaf});
  }
  for (const std::string& name : names) {
    if (!database.FindTable(name)) {
      std::cerr << "quillon-cli: no table \"" << name << "\"\n";
      return std::nullopt;
    }
  }
  return entries;
}

void PrintRecords(const KT_TABLE& table) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD& record = *table.RecordAt(i);
    std::cout << record.Name() << " (" << record.Description() << "): " << record.GetDisplayText() << "\n";
  }
}

// The settings file named on the command line, or an untitled default database when none is named
// (the commands that only talk to the device need no file).
std::unique_ptr<Database> FileOrUntitledDatabase(const std::string& command, const DeviceOptions& options,
                                                 int& status) {
  if (options.positional.empty()) return AssembleDatabase("noname.qcf", DefaultConfiguration());
  return LoadDatabase(command, options.positional[0], false, status);
}

int RunInfo(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("info", *problem);
  if (options.positional.size() > 1) return UsageError("info", "at most one settings file");
  int status = kSuccess;
  std::unique_ptr<Database> database = FileOrUntitledDatabase("info", options, status);
  if (!database) return status;
  DeviceRun run(options);
  if (!run.Connect(options, *database)) return kDeviceError;
  PrintRecords(*database->deviceInfo);
  return kSuccess;
}

SettingsTransfer PrepareTransfer(DeviceRun& run, const Database& database, const std::vector<TransferEntry>& entries,
                                 const DeviceOptions& options) {
  SettingsTransfer transfer(run.session);
  transfer.transferList = entries;
  transfer.loadFiles = options.files;
  transfer.messagesFolder = database.messagesFolder;
  for (const TransferEntry& entry : entries) run.report.names.push_back(entry.displayName);
  return transfer;
}

int RunRead(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("read", *problem);
  if (options.positional.empty()) return UsageError("read", "a settings file (.qcf) is needed");
  const fs::path path = options.positional[0];
  int status = kSuccess;
  std::unique_ptr<Database> database = LoadDatabase("read", path, true, status);
  if (!database) return status;
  const auto entries = SelectTables(*database, {options.positional.begin() + 1, options.positional.end()});
  if (!entries) return kUsage;
  DeviceRun run(options);
  if (!run.Connect(options, *database)) return kDeviceError;
  SettingsTransfer transfer = PrepareTransfer(run, *database, *entries, options);
  const int ok = transfer.ReadSettings();
  std::cout << run.report.lastStatus << "\n";
  if (ok != static_cast<int>(entries->size())) return kDeviceError;
  transfer.ApplyReadValues();
  try {
    SaveDatabaseFile(*database, path);
  } catch (const FileError& error) {
    std::cerr << "quillon-cli read: " << error.what() << "\n";
    return kFileError;
  }
  return kSuccess;
}

FilePolicy PolicyOf(const std::string& text) {
  if (text == "always") return FilePolicy::fpAlways;
  return FilePolicy::fpNever;  // nobody answers questions on a command line
}

int RunWrite(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("write", *problem);
  if (options.positional.empty()) return UsageError("write", "a settings file (.qcf) is needed");
  int status = kSuccess;
  std::unique_ptr<Database> database = LoadDatabase("write", options.positional[0], false, status);
  if (!database) return status;
  const auto entries = SelectTables(*database, {options.positional.begin() + 1, options.positional.end()});
  if (!entries) return kUsage;
  DeviceRun run(options);
  if (!run.Connect(options, *database)) return kDeviceError;
  SettingsTransfer transfer = PrepareTransfer(run, *database, *entries, options);
  transfer.initialReplacePolicy = PolicyOf(options.replaceFiles);
  transfer.initialDeletePolicy = PolicyOf(options.deleteFiles);
  const int written = transfer.WriteSettings(*database->deviceInfo);
  std::cout << run.report.lastStatus << "\n";
  return written == static_cast<int>(entries->size()) ? kSuccess : kDeviceError;
}

ClockTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string ShowTime(const ClockTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
  return text;
}

int RunClock(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("clock", *problem);
  if (options.setNow && options.setTime) return UsageError("clock", "--set-now and --set exclude each other");
  std::optional<ClockTime> wanted;
  if (options.setNow) wanted = Now();
  if (options.setTime) {
    wanted = ParseClockLine(*options.setTime);
    if (!wanted) return UsageError("clock", "--set takes \"DDMMYY HHMM SS\"");
  }
  int status = kSuccess;
  std::unique_ptr<Database> database = FileOrUntitledDatabase("clock", options, status);
  if (!database) return status;
  DeviceRun run(options);
  if (!run.Connect(options, *database)) return kDeviceError;
  if (wanted && !SetClock(run.session, *database->clock, *wanted)) return kDeviceError;
  ClockTime time;
  if (!ReadClock(run.session, *database->clock, time)) return kDeviceError;
  std::cout << ShowTime(time) << "\n";
  return kSuccess;
}

const char* kCommonHelp =
    "Options:\n"
    "  --port PATH             the device's serial port (default: the device's USB adapter)\n"
    "  --password TEXT         console password (default: the settings file's, or the default one)\n"
    "  --on-error abort|retry|skip\n"
    "                          the answer to an error dialog (default abort; retry gives up after 3)\n"
    "Ctrl-C stops the run like the Stop button. Exit status 4 when the device run did not fully succeed.\n"
    "The USB adapter is found under /sys, or in the file named by QUILLON_USB_ADAPTER_FILE\n"
    "(serial=..., product=..., port=...), which the simulator writes.\n";

const Registration infoCommand{{"info", "info [FILE.qcf] [--port PATH] [--password TEXT]",
                                "log in to the device and print its information", kCommonHelp, RunInfo}};
const Registration readCommand{
    {"read", "read FILE.qcf [TABLE...] [--files] [--port PATH] [--password TEXT] [--on-error abort|retry|skip]",
     "read tables (or all) from the device into a settings file; applied only when every table was read",
     std::string("  --files                 also download the voice files\n") + kCommonHelp, RunRead}};
const Registration writeCommand{
    {"write",
     "write FILE.qcf [TABLE...] [--files] [--replace-files always|never] [--delete-files always|never] "
     "[--port PATH] [--password TEXT] [--on-error abort|retry|skip]",
     "write tables (or all) of a settings file to the device",
     std::string("  --files                 also upload the voice files\n"
                 "  --replace-files always|never  a device file where a local one exists (default never)\n"
                 "  --delete-files always|never   a device file where no local one exists (default never)\n") +
         kCommonHelp,
     RunWrite}};
const Registration clockCommand{{"clock", "clock [FILE.qcf] [--set-now | --set \"DDMMYY HHMM SS\"] [--port PATH]",
                                 "read (or set, then read) the device's clock", kCommonHelp, RunClock}};

}  // namespace
}  // namespace quillon::cli
