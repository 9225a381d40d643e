// Device subcommands of quillon-cli: info, read, write and clock, over the same device link as the
// transfer window. Dialog boxes become options (--on-error, --replace-files, --delete-files), Ctrl-C
// is the Stop button, progress goes to stderr.

#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/device_backup.h"
#include "app/cli/device_run.h"
#include "app/cli/json_text.h"
#include "devicelink/clock_commands.h"
#include "devicelink/settings_drivers.h"
#include "model/device_configuration.h"
#include "schema/database.h"
#include "schema/settings_file.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// Walks down through every record whose value is itself a table, to any depth, and answers true
// once inner is met; outer itself is never compared with inner. Example: group G holds sub-table
// A, and A holds leaf L; Contains(G, L) looks at A, which is not L, recurses into A and finds L
// there.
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
    // With no names given, every leaf is wanted.
    bool wanted = names.empty();
    for (const std::string& name : names) {
      const KT_TABLE* table = database.FindTable(name);
      // A name matches when it is this leaf itself or a group that has the leaf somewhere below
      // it.
      if (table && (table == leaf || Contains(*table, leaf))) wanted = true;
    }
    // Entries keep the order of LeafTables, not the order the names were typed in. A leaf named
    // twice, or named both directly and through its group, is still added only once.
    if (wanted) entries.push_back({leaf->GetDescription(), leaf});
  }
  // The unknown-name check runs after the collection, and one unknown name fails the whole
  // selection. Callers turn nullopt into kUsage, and only the first unknown name is reported.
  for (const std::string& name : names) {
    if (!database.FindTable(name)) {
      std::cerr << "quillon-cli: no table \"" << name << "\"\n";
      return std::nullopt;
    }
  }
  return entries;
}

// Prints one line per record, as "Name (Description): display text".
void PrintRecords(const KT_TABLE& table) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD& record = *table.RecordAt(i);
    std::cout << record.Name() << " (" << record.Description() << "): " << record.GetDisplayText() << "\n";
  }
}

// {"table": name, "fields": [{"key", "description", "value"}...]}
std::string RecordsJson(const KT_TABLE& table) {
  std::vector<std::string> fields;
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD& record = *table.RecordAt(i);
    // Each field becomes its own JSON object text, and the list is then joined into one array.
    fields.push_back(JsonObject()
                         .Add("key", record.Name())
                         .Add("description", record.Description())
                         .Add("value", record.GetDisplayText())
                         .Text());
  }
  // The array is already built JSON text, so it goes in through AddRaw, next to the table's name.
  return JsonObject().Add("table", table.GetName()).AddRaw("fields", JsonArray(fields)).Text();
}

int RunInfo(const std::vector<std::string>& args) {
  DeviceOptions options;
  bool json = false;
  // Claims only "--json" and never sets a problem. Every other argument is left to ParseOptions'
  // own options.
  auto jsonOption = [&json](const std::vector<std::string>& list, std::size_t& i, std::string&) {
    if (list[i] != "--json") return false;
    json = true;
    return true;
  };
  if (auto problem = ParseOptions(args, options, jsonOption)) return UsageError("info", *problem);
  // A second positional argument is refused, because info takes at most the one settings file.
  if (options.positional.size() > 1) return UsageError("info", "at most one settings file");
  int status = kSuccess;
  // With no file, an untitled database built from the default configuration is used. A named file
  // must already exist.
  std::unique_ptr<Database> database = FileOrUntitledDatabase("info", options, status);
  if (!database) return status;
  DeviceRun run(options);
  // Connect feeds each device line into deviceInfo, so the values printed below are the ones the
  // device sent while logging in.
  if (!run.Connect(options, *database)) return run.FailedStatus();
  if (json) {
    std::cout << RecordsJson(*database->deviceInfo) << "\n";
  } else {
    PrintRecords(*database->deviceInfo);
  }
  return kSuccess;
}

SettingsTransfer PrepareTransfer(DeviceRun& run, const Database& database, const std::vector<TransferEntry>& entries,
                                 const DeviceOptions& options) {
  // The transfer runs on run.session, so it has to be prepared after Connect has opened that
  // session.
  SettingsTransfer transfer(run.session);
  transfer.transferList = entries;
  transfer.loadFiles = options.files;
  transfer.verify = options.verify;
  transfer.messagesFolder = database.messagesFolder;
  // The names are appended in entry order, so StderrReport can show "[i/n] name" from an entry's
  // index.
  for (const TransferEntry& entry : entries) run.report.names.push_back(entry.displayName);
  return transfer;
}

int RunRead(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("read", *problem);
  if (options.positional.empty()) return UsageError("read", "a settings file (.qcf) is needed");
  const fs::path path = options.positional[0];
  int status = kSuccess;
  // mayBeNew is true, so reading into a file that does not exist yet starts from a new
  // default-configuration database.
  std::unique_ptr<Database> database = LoadDatabase("read", path, true, status);
  if (!database) return status;
  // Every positional argument after the settings file is a table name.
  const auto entries = SelectTables(*database, {options.positional.begin() + 1, options.positional.end()});
  if (!entries) return kUsage;
  DeviceRun run(options);
  if (!run.Connect(options, *database)) return run.FailedStatus();
  SettingsTransfer transfer = PrepareTransfer(run, *database, *entries, options);
  // ReadSettings returns how many tables were read.
  const int ok = transfer.ReadSettings();
  run.progress.Finish();
  // The last status line goes to stdout even when the read failed.
  std::cout << run.report.lastStatus << "\n";
  // Anything short of every table means the read values are neither applied nor saved. Example: 5
  // tables selected and 4 read gives kDeviceError, and the file stays as it was.
  if (ok != static_cast<int>(entries->size())) return kDeviceError;
  transfer.ApplyReadValues();
  // A save failure gives kFileError, even though the values were already applied in memory.
  try {
    SaveDatabaseFile(*database, path);
  } catch (const FileError& error) {
    std::cerr << "quillon-cli read: " << error.what() << "\n";
    return kFileError;
  }
  return kSuccess;
}

FilePolicy PolicyOf(const std::string& text) {
  // ParseOptions only lets "always" or "never" through, and an option that was not given leaves an
  // empty string, which also maps to fpNever.
  if (text == "always") return FilePolicy::fpAlways;
  return FilePolicy::fpNever;  // nobody answers questions on a command line
}

int RunWrite(const std::vector<std::string>& args) {
  DeviceOptions options;
  bool noBackup = false;
  if (auto problem = ParseOptions(args, options, NoBackupOption(noBackup))) return UsageError("write", *problem);
  if (options.positional.empty()) return UsageError("write", "a settings file (.qcf) is needed");
  int status = kSuccess;
  // Unlike read, write needs an existing settings file.
  std::unique_ptr<Database> database = LoadDatabase("write", options.positional[0], false, status);
  if (!database) return status;
  const auto entries = SelectTables(*database, {options.positional.begin() + 1, options.positional.end()});
  if (!entries) return kUsage;
  DeviceRun run(options);
  if (!run.Connect(options, *database)) return run.FailedStatus();
  // The backup runs after login and before the transfer is prepared. If it fails, nothing is
  // written and the result is kDeviceError.
  if (!BackupBeforeWrite(run, *database, noBackup)) return kDeviceError;
  SettingsTransfer transfer = PrepareTransfer(run, *database, *entries, options);
  // The file policies must be set before WriteSettings, which consults them as it meets device
  // files.
  transfer.initialReplacePolicy = PolicyOf(options.replaceFiles);
  transfer.initialDeletePolicy = PolicyOf(options.deleteFiles);
  // Gets the deviceInfo filled in during Connect.
  const int written = transfer.WriteSettings(*database->deviceInfo);
  run.progress.Finish();
  std::cout << run.report.lastStatus << "\n";
  // Success only when the count written equals the number of selected tables.
  return written == static_cast<int>(entries->size()) ? kSuccess : kDeviceError;
}

ClockTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills a caller's tm instead of a shared static one.
  localtime_r(&now, &local);
  // tm counts months from 0 and years from 1900, so tm_mon 0 becomes month 1 and 1900 is added to
  // tm_year.
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string ShowTime(const ClockTime& t) {
  char text[32];
  // Gives "DD.MM.YYYY HH:MM:SS" with zero padding. Example: day 5, month 3 starts the text as
  // "05.03.". The buffer holds the 19 characters plus the terminator, and snprintf cuts anything
  // longer.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
  return text;
}

int RunClock(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("clock", *problem);
  // Both setting options at once are refused before anything else is done.
  if (options.setNow && options.setTime) return UsageError("clock", "--set-now and --set exclude each other");
  std::optional<ClockTime> wanted;
  // The host time is taken here, before the database is loaded and the login happens, so the clock
  // is set to a slightly earlier time.
  if (options.setNow) wanted = Now();
  if (options.setTime) {
    wanted = ParseClockLine(*options.setTime);
    // A text that ParseClockLine cannot parse is a usage error, reported before any contact with
    // the device.
    if (!wanted) return UsageError("clock", "--set takes \"DDMMYY HHMM SS\"");
  }
  int status = kSuccess;
  std::unique_ptr<Database> database = FileOrUntitledDatabase("clock", options, status);
  if (!database) return status;
  DeviceRun run(options);
  if (!run.Connect(options, *database)) return run.FailedStatus();
  // The clock is set only when a time was asked for. It is read back in every case, so the output
  // is the device's value after any setting.
  if (wanted && !SetClock(run.session, *database->clock, *wanted)) return kDeviceError;
  ClockTime time;
  if (!ReadClock(run.session, *database->clock, time)) return kDeviceError;
  std::cout << ShowTime(time) << "\n";
  return kSuccess;
}

// Each Registration gives a command's name, usage line, summary, help text and run function. The
// help is the command's own lines followed by the shared kCommonHelp.
const Registration infoCommand{{"info", "info [FILE.qcf] [--port PATH] [--password TEXT] [--json]",
                                "log in to the device and print its information",
                                std::string("  --json                  one JSON document: {\"table\", \"fields\": "
                                            "[{\"key\", \"description\", \"value\"}]}\n") +
                                    kCommonHelp,
                                RunInfo}};
const Registration readCommand{
    {"read",
     "read FILE.qcf [TABLE...] [--files] [--verify] [--port PATH] [--password TEXT] [--on-error abort|retry|skip]",
     "read tables (or all) from the device into a settings file; applied only when every table was read",
     std::string("  --files                 also download the voice files\n"
                 "  --verify                read every table twice and take it only when both agree\n"
                 "                          (on by itself once the line has shown an error)\n") +
         kCommonHelp,
     RunRead}};
const Registration writeCommand{
    {"write",
     "write FILE.qcf [TABLE...] [--files] [--verify] [--replace-files always|never] [--delete-files always|never] "
     "[--no-backup] [--port PATH] [--password TEXT] [--on-error abort|retry|skip]",
     "write tables (or all) of a settings file to the device, after a backup of what it holds",
     std::string("  --files                 also upload the voice files\n"
                 "  --verify                read every written table back and compare it with what was sent\n"
                 "                          (on by itself once the line has shown an error)\n"
                 "  --replace-files always|never  a device file where a local one exists (default never)\n"
                 "  --delete-files always|never   a device file where no local one exists (default never)\n") +
         kNoBackupHelp + kCommonHelp,
     RunWrite}};
const Registration clockCommand{{"clock", "clock [FILE.qcf] [--set-now | --set \"DDMMYY HHMM SS\"] [--port PATH]",
                                 "read (or set, then read) the device's clock", kCommonHelp, RunClock}};

}  // namespace
}  // namespace quillon::cli
