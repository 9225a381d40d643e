#pragma once
// What the device subcommands of quillon-cli share: their options, the dialog boxes answered from those
// options, progress on stderr, and one device run (Qt's event loop, the port, the session, Ctrl-C).

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "devicelink/audio_voice_converter.h"
#include "devicelink/connection.h"
#include "devicelink/console_session.h"
#include "devicelink/settings_drivers.h"
#include "model/user_prompt.h"
#include "platform/device_port_locator.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "platform/stop_on_interrupt.h"
#include "schema/database.h"

namespace quillon::cli {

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
  bool noBackup = false;
  bool anyDevice = false;
  bool json = false;
  std::string serial;
  std::vector<std::string> positional;
};

// Parses the options every device subcommand shares; an error text on a bad command line.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, DeviceOptions& options);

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
    if (!tempFolder_.empty()) std::filesystem::remove_all(tempFolder_, ignored);
  }

  AudioVoiceConverter& Converter() { return converter_; }
  const std::filesystem::path& TempFolder() const { return tempFolder_; }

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
  std::filesystem::path tempFolder_;
};

int UsageError(const std::string& name, const std::string& problem);

// The database of a settings file, or a fresh one of the selected configuration when it does not exist
// and mayBeNew (reading into a new file). Nothing, with status set and the reason on stderr, when it
// cannot be loaded.
std::unique_ptr<Database> LoadDatabase(const std::string& name, const std::filesystem::path& path, bool mayBeNew,
                                       int& status);

// The leaf tables named (a named group stands for the leaves under it), or every leaf.
std::optional<std::vector<TransferEntry>> SelectTables(const Database& database, const std::vector<std::string>& names);

void PrintRecords(const KT_TABLE& table);

// The settings file named on the command line, or an untitled default database when none is named
// (the commands that only talk to the device need no file).
std::unique_ptr<Database> FileOrUntitledDatabase(const std::string& command, const DeviceOptions& options, int& status);

SettingsTransfer PrepareTransfer(DeviceRun& run, const Database& database, const std::vector<TransferEntry>& entries,
                                 const DeviceOptions& options);

}  // namespace quillon::cli
