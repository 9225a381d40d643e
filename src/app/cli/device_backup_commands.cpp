// Subcommands around a device's safety net: diff (two settings files, or a file and a device), backups
// (the saved backups, of one device or all) and restore (a backup written back to its device).

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/device_backup.h"
#include "app/cli/device_run.h"
#include "app/cli/json_text.h"
#include "backup/backup_store.h"
#include "backup/database_diff.h"
#include "backup/device_snapshot.h"
#include "devicelink/settings_drivers.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// diff(1)'s exit statuses.
constexpr int kSame = 0;
// In diff, kSame, kDifferent and kTrouble take the place of the shared exit statuses.
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

// Builds the JSON output from JsonObject and JsonArray. Each difference becomes one object's text,
// and the array is added raw so it is not quoted again as a string. Without json, prints a
// diff-like listing, and nothing at all when the two sides agree.
void PrintDifferences(const std::vector<FieldDifference>& differences, const std::string& leftName,
                      const std::string& rightName, bool json) {
  if (json) {
    std::vector<std::string> items;
    for (const FieldDifference& d : differences) {
      items.push_back(JsonObject()
                          .Add("table", d.table)
                          .Add("tableCaption", d.tableCaption)
                          .Add("field", d.field)
                          .Add("key", d.key)
                          .Add("left", d.left)
                          .Add("right", d.right)
                          .Text());
    }
    std::cout << JsonObject()
                     .Add("left", leftName)
                     .Add("right", rightName)
                     .Add("equal", differences.empty())
                     .AddRaw("differences", JsonArray(items))
                     .Text()
              << "\n";
    return;
  }
  if (differences.empty()) return;
  std::cout << "--- " << leftName << "\n+++ " << rightName << "\n";
  std::string table;
  for (const FieldDifference& d : differences) {
    // The heading repeats whenever the table changes from one difference to the next. Because
    // table starts empty, differences of an unnamed table get no heading.
    if (d.table != table) {
      table = d.table;
      std::cout << d.tableCaption << " [" << d.table << "]\n";
    }
    std::cout << "  " << d.field << " (" << d.key << "): " << d.left << " | " << d.right << "\n";
  }
}

// Takes "--json" into options.json.
ExtraOption JsonOption(DeviceOptions& options) {
  // The returned hook holds a reference to options, which must outlive it. It consumes only --json
  // and returns false for anything else.
  return [&options](const std::vector<std::string>& args, std::size_t& i, std::string&) {
    if (args[i] != "--json") return false;
    options.json = true;
    return true;
  };
}

// Compares two settings files, or a file with the device. Every failure, usage errors included,
// returns kTrouble, as in diff(1).
int RunDiff(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options, JsonOption(options))) {
    UsageError("diff", *problem);
    return kTrouble;
  }
  if (options.positional.empty() || options.positional.size() > 2) {
    UsageError("diff", "one settings file and a device (--port), or two settings files");
    return kTrouble;
  }
  int status = kSuccess;
  // LoadDatabase's status is not used, because all of diff's failures map to kTrouble.
  std::unique_ptr<Database> left = LoadDatabase("diff", options.positional[0], false, status);
  if (!left) return kTrouble;
  if (options.positional.size() == 2) {
    std::unique_ptr<Database> right = LoadDatabase("diff", options.positional[1], false, status);
    if (!right) return kTrouble;
    // Without voice-file lists, voice files compare by name only.
    const auto differences = CompareDatabases({*left, nullptr}, {*right, nullptr});
    PrintDifferences(differences, options.positional[0], options.positional[1], options.json);
    return differences.empty() ? kSame : kDifferent;
  }
  // Against the device: read into a database of its own; nothing is written, the file is not touched.
  DeviceRun run(options);
  if (!run.Connect(options, *left)) return kTrouble;
  // Before the device read, the report names are reset to one description per leaf table.
  run.report.names.clear();
  for (const KT_TABLE* leaf : left->LeafTables()) run.report.names.push_back(leaf->GetDescription());
  // The device's settings go into a database of their own, built from the file's configuration and
  // the device information that Connect stored in left.
  DeviceReadOutcome device = ReadDeviceDatabase(run.session, left->configuration, *left->deviceInfo);
  if (!device.database) {
    std::cerr << "quillon-cli diff: настройки устройства не прочитаны (" << device.problem << ")\n";
    return kTrouble;
  }
  const auto deviceFiles = ReadDeviceVoiceFiles(run.session, *device.database);
  if (!deviceFiles) {
    std::cerr << "quillon-cli diff: файлы сообщений устройства не прочитаны\n";
    return kTrouble;
  }
  VoiceFileEntries localFiles;
  // Local voice files are measured only when the session has a converter; without one, localFiles
  // stays empty for the comparison.
  if (run.session.converter) {
    localFiles = MeasureLocalVoiceFiles(*left, *run.session.converter, fs::path(run.session.tempFolder) / "measure");
  }
  const auto differences = CompareDatabases({*left, &localFiles}, {*device.database, &*deviceFiles});
  // The right side is labelled with the connected device's serial number.
  PrintDifferences(differences, options.positional[0], "устройство № " + SerialOf(*left->deviceInfo), options.json);
  return differences.empty() ? kSame : kDifferent;
}

// Lists backups by --port, by --serial, or, with neither, with an empty serial. --json is handled
// by the same hook, reached through serialOption.
int RunBackups(const std::vector<std::string>& args) {
  DeviceOptions options;
  std::string serial;
  const ExtraOption json = JsonOption(options);
  // Handles --serial and its value; any other argument goes on to the --json hook, whose false
  // answer leaves it to ParseOptions.
  auto serialOption = [&](const std::vector<std::string>& list, std::size_t& i, std::string& problem) {
    if (list[i] != "--serial") return json(list, i, problem);
    // A missing or empty value sets problem, and returning true still marks the argument as taken,
    // so the problem is reported.
    if (i + 1 >= list.size() || list[i + 1].empty()) {
      problem = "--serial needs a serial number";
    } else {
      // Pre-increment consumes the value, so parsing resumes after it. For example, args
      // ["--serial", "123"] leave serial as "123" and i at index 1.
      serial = list[++i];
    }
    return true;
  };
  if (auto problem = ParseOptions(args, options, serialOption)) return UsageError("backups", *problem);
  if (!options.positional.empty()) return UsageError("backups", "no settings file is taken");
  if (!serial.empty() && !options.port.empty()) return UsageError("backups", "--port or --serial, not both");
  if (!options.port.empty()) {
    // A blank database in the default configuration, used only to connect and read the serial
    // number.
    std::unique_ptr<Database> database = AssembleDatabase("noname.qcf", DefaultConfiguration());
    DeviceRun run(options);
    // FailedStatus supplies the exit status for the failed connection.
    if (!run.Connect(options, *database)) return run.FailedStatus();
    serial = SerialOf(*database->deviceInfo);
  }
  const fs::path folder = BackupFolder();
  const std::vector<BackupEntry> entries = ListBackups(folder, serial);
  if (options.json) {
    std::vector<std::string> items;
    for (const BackupEntry& e : entries) {
      items.push_back(JsonObject()
                          .Add("path", e.path.string())
                          .Add("serial", e.serial)
                          .Add("time", e.stamp.Text())
                          .Add("firmware", e.firmware)
                          .Text());
    }
    // The backups array is inserted raw, because each item is already JSON text.
    std::cout << JsonObject().Add("folder", folder.string()).AddRaw("backups", JsonArray(items)).Text() << "\n";
    return kSuccess;
  }
  // With no backups, the note goes to stderr; stdout stays empty and the status is still kSuccess.
  if (entries.empty()) std::cerr << "Резервных копий нет в " << folder.string() << "\n";
  for (const BackupEntry& e : entries) {
    std::cout << e.stamp.DisplayText() << "  № " << e.serial << "  ПО " << (e.firmware.empty() ? "?" : e.firmware)
              << "  " << e.path.string() << "\n";
  }
  return kSuccess;
}

// Writes every leaf table of a backup to the device, after a serial check and a backup of the
// device's present settings.
int RunRestore(const std::vector<std::string>& args) {
  DeviceOptions options;
  bool noBackup = false;
  bool anyDevice = false;
  const ExtraOption noBackupOption = NoBackupOption(noBackup);
  // Takes --any-device itself and passes every other argument to the --no-backup hook.
  auto extra = [&](const std::vector<std::string>& list, std::size_t& i, std::string& problem) {
    if (list[i] == "--any-device") {
      anyDevice = true;
      return true;
    }
    return noBackupOption(list, i, problem);
  };
  if (auto problem = ParseOptions(args, options, extra)) return UsageError("restore", *problem);
  if (options.positional.size() != 1) return UsageError("restore", "one backup (.qcf) is needed");
  int status = kSuccess;
  std::unique_ptr<Database> backup = LoadDatabase("restore", options.positional[0], false, status);
  if (!backup) return status;
  // The serial is read from the backup before Connect overwrites its device information.
  const std::string backupSerial = DescribeBackup(options.positional[0]).serial;
  DeviceRun run(options);
  if (!run.Connect(options, *backup)) return run.FailedStatus();
  // Connecting replaced the backup's device information with the device's own.
  const std::string deviceSerial = SerialOf(*backup->deviceInfo);
  // With an empty backup serial no check is made. A different serial is refused with kRefused
  // unless --any-device was given.
  if (!backupSerial.empty() && backupSerial != deviceSerial && !anyDevice) {
    std::cerr << "quillon-cli restore: резервная копия устройства № " << backupSerial << ", подключено устройство № "
              << deviceSerial << " (--any-device записывает её всё равно)\n";
    return kRefused;
  }
  // When --no-backup is not given and the pre-write backup fails, nothing is written.
  if (!BackupBeforeWrite(run, *backup, noBackup)) return kDeviceError;
  // A backup holds no voice files: the device's own stay as they are.
  SettingsTransfer transfer(run.session);
  // Every leaf table is queued under its description, and the report gets the same name for each
  // table.
  for (KT_TABLE* leaf : backup->LeafTables()) {
    transfer.transferList.push_back({leaf->GetDescription(), leaf});
    run.report.names.push_back(leaf->GetDescription());
  }
  // loadFiles set to false keeps voice files out of the transfer; messagesFolder is still copied
  // from the backup.
  transfer.loadFiles = false;
  transfer.messagesFolder = backup->messagesFolder;
  const int written = transfer.WriteSettings(*backup->deviceInfo);
  std::cout << run.report.lastStatus << "\n";
  // Success only when every queued table was written.
  return written == static_cast<int>(transfer.transferList.size()) ? kSuccess : kDeviceError;
}

// The kCommonHelp lines follow the command's own help text.
const Registration diffCommand{
    {"diff", "diff A.qcf B.qcf | diff FILE.qcf [--port PATH] [--json]",
     "differences between two settings files, or between a file and the device (read only)",
     std::string("One line per differing field, grouped by table: the field's caption, its key and both values\n"
                 "as shown. Voice files compare by name; against the device, by the size it reports too.\n"
                 "Exit status as diff(1): 0 equal, 1 different, 2 trouble.\n\n"
                 "  --json                  print the differences as one JSON document\n") +
         kCommonHelp,
     RunDiff}};
const Registration backupsCommand{
    {"backups", "backups [--port PATH | --serial N] [--json]",
     "list the backups taken before writes: of the connected device, of one serial, or all",
     "Backups live in $XDG_DATA_HOME/ORMA/Quillon/backups (default ~/.local/share/ORMA/Quillon/backups),\n"
     "named <serial>-<yyyy-mm-dd_hhmmss>.qcf; the newest 20 of each device are kept.\n\n"
     "  --port PATH             list the backups of the device on this port\n"
     "  --serial N              list the backups of this serial number\n"
     "  --json                  print the list as one JSON document\n",
     RunBackups}};
const Registration restoreCommand{
    {"restore", "restore BACKUP.qcf [--port PATH] [--no-backup] [--any-device]",
     "write a backup back to its device (after a backup of what the device holds now)",
     std::string("  --no-backup             do not back up the device's present settings first\n"
                 "  --any-device            write even when the backup is of another serial number\n") +
         kCommonHelp,
     RunRestore}};

}  // namespace
}  // namespace quillon::cli
