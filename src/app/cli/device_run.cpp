/*
 * Provides the shared machinery of the device subcommands, in the order a command uses it.
 * ParseOptions turns the arguments into DeviceOptions and gives each command a hook for its own
 * options. LoadDatabase and FileOrUntitledDatabase supply the settings database and map each
 * failure to an exit status. A DeviceRun is built before any contact: it creates the trace file,
 * ties the session to a DevicePrompt that answers dialogs from --on-error, to a StderrReport and
 * to the Ctrl-C handler, and makes a temporary folder. Connect then logs in, and the destructor
 * disconnects and removes that folder.
 */
#include "app/cli/device_run.h"

#include <stdlib.h>

#include <cstdlib>
#include <iostream>

#include "app/cli/cli_registry.h"
#include "app/cli/stderr_prompt.h"
#include "devicelink/connection.h"
#include "model/device_configuration.h"
#include "platform/settings_store.h"
#include "schema/settings_file.h"
#include "schema/sysparam_passwords.h"
#include "schema/tree_schema.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// How many times in a row "--on-error retry" repeats a failed item before it gives up.
constexpr int kMaxRetriesInARow = 3;

}  // namespace

// Returns the first problem text or nullopt, and fills options as it goes.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, DeviceOptions& options,
                                        const ExtraOption& extra) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Consumes the next argument as the value and advances i. Returns false when no argument is
    // left.
    auto value = [&](std::string& target) -> bool {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    std::string text;
    // The command's hook sees every argument first, so it can claim a name before the built-in
    // options, and it may advance i over a value.
    if (extra) {
      std::string problem;
      if (extra(args, i, problem)) {
        // A problem from the hook stops the parsing.
        if (!problem.empty()) return problem;
        continue;
      }
    }
    if (arg == "--port") {
      if (!value(options.port)) return "--port needs a device path";
    } else if (arg == "--password") {
      if (!value(text)) return "--password needs a value";
      options.password = text;
    } else if (arg == "--on-error") {
      // The value is stored before it is checked, but an invalid one ends the parse with this
      // error anyway.
      if (!value(options.onError) ||
          (options.onError != "abort" && options.onError != "retry" && options.onError != "skip")) {
        return "--on-error takes abort, retry or skip";
      }
    } else if (arg == "--files") {
      options.files = true;
    } else if (arg == "--verify") {
      options.verify = true;
    } else if (arg == "--replace-files" || arg == "--delete-files") {
      std::string& target = arg == "--replace-files" ? options.replaceFiles : options.deleteFiles;
      if (!value(target) || (target != "always" && target != "never")) return arg + " takes always or never";
    } else if (arg == "--set-now") {
      options.setNow = true;
    } else if (arg == "--set") {
      if (!value(text)) return "--set needs \"DDMMYY HHMM SS\"";
      options.setTime = text;
    } else if (arg == "--trace") {
      // An empty file name is refused like a missing one.
      if (!value(options.trace) || options.trace.empty()) return "--trace needs a file";
    } else if (arg == "--trace-data") {
      options.traceData = true;
    } else if (arg == "--quiet" || arg == "-q") {
      options.quiet = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return "unknown option " + arg;
    } else {
      // Everything else is positional and keeps its order, the settings file first.
      options.positional.push_back(arg);
    }
  }
  // Checked after the loop, so --trace-data may come before or after --trace.
  if (options.traceData && options.trace.empty()) return "--trace-data needs --trace FILE";
  return std::nullopt;
}

ModalResult DevicePrompt::ShowErrorAbortRetryIgnore(const std::string& text) {
  Print(text);
  // Only the three-button dialog can skip. The same setting in ShowErrorAbortRetry ends in Abort
  // through RetryOrAbort.
  if (onError_ == "skip") return ModalResult::Ignore;
  return RetryOrAbort();
}

ModalResult DevicePrompt::ShowErrorAbortRetry(const std::string& text) {
  Print(text);
  return RetryOrAbort();
}

ModalResult DevicePrompt::ShowQuery(const std::string& text) {
  // Questions are answered "No", and the answer is shown with the question.
  Print(text + " -> Нет");
  return ModalResult::No;
}

ModalResult DevicePrompt::ShowQueryAll(const std::string& text) {
  Print(text + " -> Нет");
  return ModalResult::No;
}

std::optional<std::string> DevicePrompt::AskText(const std::string& caption, const std::string&, const std::string&) {
  // No text is read. nullopt means no answer, and the caption points the user to --password.
  Print(caption + " (--password)");
  return std::nullopt;
}

ModalResult DevicePrompt::RetryOrAbort() {
  if (onError_ != "retry") return ModalResult::Abort;
  // A step succeeded since the last retry: this failure is another step's.
  const int succeeded = succeededSteps_ ? *succeededSteps_ : 0;
  if (succeeded != succeededAtLastRetry_) retriesInARow_ = 0;
  succeededAtLastRetry_ = succeeded;
  // Example: the same step fails 4 times with no success in between. The first three failures are
  // retried, and the fourth aborts.
  if (retriesInARow_ >= kMaxRetriesInARow) return ModalResult::Abort;
  ++retriesInARow_;
  return ModalResult::Retry;
}

void StderrReport::SetStatusText(int panel, const std::string& text) {
  // Only panel 1 is reported, and a text identical to the last one is ignored.
  if (panel != 1 || text == lastStatus) return;
  lastStatus = text;
  progress_.SetStatus(text);
  // A live progress line shows the status itself, so notes are written only when there is no live
  // line.
  if (progress_.Live()) return;
  const std::size_t percent = text.rfind('%');
  if (percent != std::string::npos && percent + 1 == text.size()) {
    // Finds where the digits before '%' begin. Example: "X: 37%" has '%' at 5, the last non-digit
    // at 2, so the digits start at 3 and give 37.
    const std::size_t digits = text.find_last_not_of("0123456789", percent - 1) + 1;
    const int value = std::atoi(text.substr(digits, percent - digits).c_str());
    // Notes at most one line per tenth: 37% gives tenth 3, 39% is skipped, 40% is written, and
    // 100% is always written.
    if (value != 100 && value / 10 == lastTenth_) return;
    lastTenth_ = value / 10;
  } else {
    // A text without a percentage resets the tenth, so the next percentage is always noted.
    lastTenth_ = -1;
  }
  progress_.Note("  " + text);
}

void StderrReport::SelectEntry(int index) {
  // An index beyond the known names shows an empty name. The index counts from 0 and is shown from
  // 1.
  const std::string name = index < static_cast<int>(names.size()) ? names[index] : "";
  progress_.SetEntry(index, static_cast<int>(names.size()), name);
  progress_.Note("[" + std::to_string(index + 1) + "/" + std::to_string(names.size()) + "] " + name);
}

void StderrReport::SetEntryStatus(int index, const std::string& text) {
  progress_.Note("  -> " + text);
  // The live line moves on to the next entry: an entry that did not succeed keeps a line of its own.
  if (progress_.Live() && text != "OK") {
    const std::string name = index >= 0 && index < static_cast<int>(names.size()) ? names[index] : "";
    progress_.PrintLine("[" + std::to_string(index + 1) + "/" + std::to_string(names.size()) + "] " + name + ": " +
                        text);
  }
}

void StderrReport::SetProgramText(const std::string& text) {
  // The firmware image's percentage comes as "Файл: NAME: P%", like a voice file's.
  SetStatusText(1, text);
}

// Percentages reach the report through SetProgramText, so the numeric progress is dropped.
void StderrReport::SetProgramProgress(int) {}

// The trace file is made before anything else happens, so a run never talks to the device untraced
// when a trace was asked for, and an existing file is never replaced.
DeviceRun::DeviceRun(const DeviceOptions& options)
    : traceReady_(options.trace.empty() ||
                  [&] {
                    // A failure here leaves traceReady_ false, and Connect then refuses to talk to
                    // the device.
                    std::string reason;
                    if (traceSink_.Create(options.trace, reason)) return true;
                    std::cerr << "quillon-cli: " << options.trace << ": не удалось создать журнал обмена: " << reason
                              << " (существующий файл не перезаписывается)\n";
                    return false;
                  }()),
      tracing_(traceSink_.IsOpen()
                   ? std::make_unique<TracingSerialPort>(port_, &traceSink_, TraceOptions{options.traceData, {}})
                   : nullptr),
      progress(ProgressLine::ForStderr(options.quiet)),
      ports(DefaultConfiguration().ConfigID, StoredComPort(), options.port),
      prompt_(options.onError, progress, &session.succeededSteps),
      stop_([this] {
        // A Stop between two exchanges is forgotten by design; the third Ctrl-C ends the program.
        if (stop_.Interrupts() >= 3) std::_Exit(130);
        // A command can replace the default Stop by setting onInterrupt, as log does with
        // PressClose.
        if (onInterrupt) {
          onInterrupt();
        } else {
          session.RequestStop();
        }
      }) {
  // The session reports through this run's prompt, report and converter for its whole life.
  session.SetPrompt(&prompt_);
  session.SetReport(&report);
  session.converter = &converter_;
  char pattern[] = "/tmp/quillon-cli-XXXXXX";
  // mkdtemp rewrites the pattern in place. On failure tempFolder_ stays empty, and so does the
  // session's folder.
  if (const char* folder = mkdtemp(pattern)) tempFolder_ = folder;
  session.tempFolder = tempFolder_.string();
}

DeviceRun::~DeviceRun() {
  // The port is closed only if it is still open, so a run that never connected sends nothing.
  if (session.Port().IsOpen()) Disconnect(session);
  progress.Finish();
  std::error_code ignored;
  // Removal errors are ignored, and nothing is removed when no folder was made.
  if (!tempFolder_.empty()) fs::remove_all(tempFolder_, ignored);
}

bool DeviceRun::Connect(const DeviceOptions& options, const Database& database) {
  // Without the trace file that was asked for, no contact is made.
  if (!traceReady_) return false;
  // From here on the database's refused values are reported like the rest of the run.
  database.SetPrompt(&prompt_);
  DevicePortLocator locator(database.configuration.ConfigID, StoredComPort(), options.port);
  // A given --password wins, even an empty one. Otherwise the file's Password[1] is used, and
  // failing that the empty string.
  std::string password = options.password.value_or("");
  KT_RECORD* filePassword = database.sysParam ? database.sysParam->FindRecord("Password[1]") : nullptr;
  if (!options.password && filePassword) password = filePassword->GetValue();
  // A write of the system parameters sends the file's passwords (the login's may differ), a read the
  // device's own.
  if (tracing_) {
    // The secrets are registered before Connect, so they are masked in the trace from the first
    // exchange on.
    for (const std::string& secret : SysParamPasswords(database)) tracing_->AddSecret(secret);
    tracing_->AddSecretObjectFields(std::string(schema::kSysParamTable.code), schema::kSysParamPasswordFields);
  }
  return quillon::Connect(session, locator, password, *database.deviceInfo,
                          [&](const std::string& payload) { database.deviceInfo->ParseDeviceLine(payload); });
}

int DeviceRun::FailedStatus() const {
  // A connect refused for the trace file is a file error, and any other failure is a device error.
  return traceReady_ ? kDeviceError : kFileError;
}

// Static storage keeps these values alive for any caller that holds on to them.
int& DeviceRun::Argc() {
  static int argc = 1;
  return argc;
}

char** DeviceRun::Argv() {
  static char name[] = "quillon-cli";
  static char* argv[] = {name, nullptr};
  return argv;
}

int UsageError(const std::string& name, const std::string& problem) {
  std::cerr << "quillon-cli " << name << ": " << problem << "\n";
  return kUsage;
}

std::unique_ptr<Database> LoadDatabase(const std::string& name, const fs::path& path, bool mayBeNew, int& status) {
  std::unique_ptr<Database> database;
  status = kSuccess;
  if (!fs::exists(path)) {
    // A missing file is an error unless the command may create one, as read may.
    if (!mayBeNew) {
      std::cerr << "quillon-cli " << name << ": " << path.string() << ": no such file\n";
      status = kFileError;
      return nullptr;
    }
    // A new file starts from the default configuration.
    database = AssembleDatabase(path, DefaultConfiguration());
  } else {
    try {
      // Until a run lends its own prompt, what loading reports goes to stderr; the prompt holds
      // nothing, so one serves every database loaded here.
      static StderrPrompt loading;
      // A refused file gives kRefused. So does a LoadError, which is printed with the section it
      // came from.
      if (!OpenDatabaseFile(database, path, loading)) status = kRefused;
    } catch (const LoadError& error) {
      std::cerr << "[" << error.section << "] " << error.what() << "\n";
      status = kRefused;
    } catch (const FileError& error) {
      std::cerr << "quillon-cli " << name << ": " << error.what() << "\n";
      status = kFileError;
    }
    if (status != kSuccess) return nullptr;
  }
  // A database that names no messages folder gets one derived from its own path.
  if (database->messagesFolder.empty()) database->messagesFolder = MessagesFolderOf(path);
  return database;
}

std::unique_ptr<Database> FileOrUntitledDatabase(const std::string& command, const DeviceOptions& options,
                                                 int& status) {
  // Without a file, an untitled "noname.qcf" database of the default configuration is used, and
  // status keeps the value the caller set.
  if (options.positional.empty()) return AssembleDatabase("noname.qcf", DefaultConfiguration());
  return LoadDatabase(command, options.positional[0], false, status);
}

// Appended to the help of each device command.
const char* const kCommonHelp =
    "Options:\n"
    "  --port PATH             the device's serial port (default: the device's USB adapter, or for a\n"
    "                          COM configuration the port stored as \"ComPort\" by the desktop program)\n"
    "  --password TEXT         console password (default: the settings file's, or the default one)\n"
    "  --on-error abort|retry|skip\n"
    "                          the answer to an error dialog (default abort; retry gives up after 3\n"
    "                          retries in a row of the same step)\n"
    "  --quiet, -q             no progress on stderr, only messages\n"
    "  --trace FILE            record the traffic on the line in FILE (a new file) for support;\n"
    "                          passwords are shown as ***\n"
    "  --trace-data            with --trace, also the bytes of every file block in hex\n"
    "Ctrl-C stops the run like the Stop button. Exit status 4 when the device run did not fully succeed,\n"
    "and within 2 s when the line to the device is lost (\"Связь с устройством потеряна\"; nothing retried).\n"
    "The USB adapter is the serial port whose serial number starts with \"OR\" and whose USB product is\n"
    "\"RM72xUSB\"; the file named by QUILLON_USB_ADAPTER_FILE (serial=..., product=..., port=...), which\n"
    "the simulator writes, stands for it in tests and with the demo device.\n";

}  // namespace quillon::cli
