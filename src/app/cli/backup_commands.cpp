// Subcommands around a device's safety net: diff (two settings files, or a file and a device), backups
// (the saved backups, of one device or all) and restore (a backup written back to its device).

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/device_backup.h"
#include "app/cli/device_run.h"
#include "backup/backup_store.h"
#include "backup/database_diff.h"
#include "backup/device_snapshot.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// diff(1)'s exit statuses.
constexpr int kSame = 0;
// In diff, kSame, kDifferent and kTrouble take the place of the shared exit statuses; kSame has
// the same value as kSuccess.
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Prints the comparison either as one JSON object or as a diff-like listing. With json set, an
// object is printed even when there are no differences; the listing prints nothing in that case.
void PrintDifferences(const std::vector<FieldDifference>& differences, const std::string& leftName,
                      const std::string& rightName, bool json) {
  if (json) {
    std::cout << "{\"left\": " << JsonString(leftName) << ", \"right\": " << JsonString(rightName)
              << ", \"equal\": " << (differences.empty() ? "true" : "false") << ", \"differences\": [";
    for (std::size_t i = 0; i < differences.size(); ++i) {
      const FieldDifference& d = differences[i];
      // The first item is preceded by a newline and indent, and later ones by a comma as well, so
      // the array stays valid JSON with one item per line.
      std::cout << (i ? ",\n  " : "\n  ") << "{\"table\": " << JsonString(d.table)
                << ", \"tableCaption\": " << JsonString(d.tableCaption) << ", \"field\": " << JsonString(d.field)
                << ", \"key\": " << JsonString(d.key) << ", \"left\": " << JsonString(d.left)
                << ", \"right\": " << JsonString(d.right) << "}";
    }
    // An empty array closes on the same line ("differences": []}); otherwise the closing bracket
    // goes on a line of its own.
    std::cout << (differences.empty() ? "]}\n" : "\n]}\n");
    return;
  }
  if (differences.empty()) return;
  // Header lines in the manner of unified diff: the left name after --- and the right name after
  // +++.
  std::cout << "--- " << leftName << "\n+++ " << rightName << "\n";
  std::string table;
  for (const FieldDifference& d : differences) {
    // A caption line is printed whenever the table differs from the previous difference's table,
    // so differences grouped by table get one heading per group. Because table starts empty, a
    // difference with an empty table name gets no heading.
    if (d.table != table) {
      table = d.table;
      std::cout << d.tableCaption << " [" << d.table << "]\n";
    }
    // Each line shows the field, the key, and the left and right values separated by " | ".
    std::cout << "  " << d.field << " (" << d.key << "): " << d.left << " | " << d.right << "\n";
  }
}

// Compares two settings files, or one file with the connected device, and returns diff(1)-style
// statuses. Option problems are reported through UsageError but mapped to kTrouble instead of
// UsageError's own status.
int RunDiff(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) {
    UsageError("diff", *problem);
    return kTrouble;
  }
  if (options.positional.empty() || options.positional.size() > 2) {
    UsageError("diff", "one settings file and a device (--port), or two settings files");
    return kTrouble;
  }
  int status = kSuccess;
  // status is filled by LoadDatabase but not used here: any load failure returns kTrouble.
  std::unique_ptr<Database> left = LoadDatabase("diff", options.positional[0], false, status);
  if (!left) return kTrouble;
  if (options.positional.size() == 2) {
    std::unique_ptr<Database> right = LoadDatabase("diff", options.positional[1], false, status);
    if (!right) return kTrouble;
    // With no voice-file lists on either side, voice files compare by name only.
    const auto differences = CompareDatabases({*left, nullptr}, {*right, nullptr});
    PrintDifferences(differences, options.positional[0], options.positional[1], options.json);
    return differences.empty() ? kSame : kDifferent;
  }
  // Against the device: read into a database of its own; nothing is written, the file is not touched.
  DeviceRun run(options);
  // Connect gets the left database, and afterwards left->deviceInfo is what the device read and
  // the right-hand label use.
  if (!run.Connect(options, *left)) return kTrouble;
  // Before the device read, the report's names are replaced by one description per leaf table of
  // the left database, in LeafTables order.
  run.report.names.clear();
  for (const KT_TABLE* leaf : left->LeafTables()) run.report.names.push_back(leaf->GetDescription());
  // The device is read into a separate database built from the left one's configuration and device
  // information, so the file's database is not changed.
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
  // Local voice files are measured through the run's converter in a "measure" subfolder of the
  // temporary folder. With lists on both sides, voice files compare by reported size as well as by
  // name.
  const VoiceFileEntries localFiles = MeasureLocalVoiceFiles(*left, run.Converter(), run.TempFolder() / "measure");
  const auto differences = CompareDatabases({*left, &localFiles}, {*device.database, &*deviceFiles});
  // The right-hand name is a label built from the connected device's serial number.
  PrintDifferences(differences, options.positional[0], "устройство № " + SerialOf(*left->deviceInfo), options.json);
  return differences.empty() ? kSame : kDifferent;
}

// Lists saved backups: of the device on --port, of the serial given by --serial, or, with neither
// option, with an empty serial passed to ListBackups. Usage errors return UsageError's own status.
int RunBackups(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("backups", *problem);
  if (!options.positional.empty()) return UsageError("backups", "no settings file is taken");
  if (!options.serial.empty() && !options.port.empty()) return UsageError("backups", "--port or --serial, not both");
  std::string serial = options.serial;
  if (!options.port.empty()) {
    // A blank database under a placeholder name, in the selected configuration, serves only to
    // connect and learn the serial number; nothing is written.
    std::unique_ptr<Database> database = AssembleDatabase("noname.qcf", SelectedConfiguration());
    DeviceRun run(options);
    // A failed connection returns kDeviceError before anything is listed.
    if (!run.Connect(options, *database)) return kDeviceError;
    serial = SerialOf(*database->deviceInfo);
  }
  const fs::path folder = BackupFolder();
  const std::vector<BackupEntry> entries = ListBackups(folder, serial);
  // JSON output is one object holding the folder and an array with path, serial, time and firmware
  // for each entry.
  if (options.json) {
    std::cout << "{\"folder\": " << JsonString(folder.string()) << ", \"backups\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const BackupEntry& e = entries[i];
      std::cout << (i ? ",\n  " : "\n  ") << "{\"path\": " << JsonString(e.path.string())
                << ", \"serial\": " << JsonString(e.serial) << ", \"time\": " << JsonString(e.stamp.Text())
                << ", \"firmware\": " << JsonString(e.firmware) << "}";
    }
    std::cout << (entries.empty() ? "]}\n" : "\n]}\n");
    return kSuccess;
  }
  // An empty list is reported on stderr only, so stdout stays empty and the status is still
  // kSuccess.
  if (entries.empty()) std::cerr << "Резервных копий нет в " << folder.string() << "\n";
  for (const BackupEntry& e : entries) {
    // An entry without firmware text shows "?" in its place.
    std::cout << e.stamp.DisplayText() << "  № " << e.serial << "  ПО " << (e.firmware.empty() ? "?" : e.firmware)
              << "  " << e.path.string() << "\n";
  }
  return kSuccess;
}

// Writes a backup file back to the connected device, after a serial-number check and a backup of
// what the device holds now.
int RunRestore(const std::vector<std::string>& args) {
  DeviceOptions options;
  if (auto problem = ParseOptions(args, options)) return UsageError("restore", *problem);
  if (options.positional.size() != 1) return UsageError("restore", "one backup (.qcf) is needed");
  int status = kSuccess;
  std::unique_ptr<Database> backup = LoadDatabase("restore", options.positional[0], false, status);
  // Unlike diff, this returns LoadDatabase's own status.
  if (!backup) return status;
  // The backup's serial is taken before connecting, because Connect replaces the database's device
  // information with the device's.
  const std::string backupSerial = DescribeBackup(options.positional[0]).serial;
  DeviceRun run(options);
  if (!run.Connect(options, *backup)) return kDeviceError;
  // Connecting replaced the backup's device information with the device's own.
  const std::string deviceSerial = SerialOf(*backup->deviceInfo);
  // An empty backup serial skips the check. A mismatch is refused with kRefused unless
  // --any-device was given.
  if (!backupSerial.empty() && backupSerial != deviceSerial && !options.anyDevice) {
    std::cerr << "quillon-cli restore: резервная копия устройства № " << backupSerial << ", подключено устройство № "
              << deviceSerial << " (--any-device записывает её всё равно)\n";
    return kRefused;
  }
  // A failed pre-write backup stops the restore with kDeviceError before anything is written.
  if (!BackupBeforeWrite(run, *backup, options)) return kDeviceError;
  // SelectTables with an empty selection supplies the entries to write; their count is compared
  // with the number written below.
  const auto entries = SelectTables(*backup, {});
  options.files = false;  // a backup holds no voice files
  SettingsTransfer transfer = PrepareTransfer(run, *backup, *entries, options);
  // Both file policies are set to never, so the device's voice files are neither replaced nor
  // deleted.
  transfer.initialReplacePolicy = FilePolicy::fpNever;
  transfer.initialDeletePolicy = FilePolicy::fpNever;
  const int written = transfer.WriteSettings(*backup->deviceInfo);
  std::cout << run.report.lastStatus << "\n";
  // Returns success only when WriteSettings reports as many tables written as were selected; a
  // partial write gives kDeviceError.
  return written == static_cast<int>(entries->size()) ? kSuccess : kDeviceError;
}

// Common device option lines, appended to the help text of diff and restore.
const char* kDeviceHelp =
    "  --port PATH             the device's serial port (default: the device's USB adapter)\n"
    "  --password TEXT         console password (default: the settings file's)\n"
    "  --on-error abort|retry|skip\n"
    "                          the answer to an error dialog (default abort)\n";

const Registration diffCommand{
    {"diff", "diff A.qcf B.qcf | diff FILE.qcf [--port PATH] [--json]",
     "differences between two settings files, or between a file and the device (read only)",
     std::string("One line per differing field, grouped by table: the field's caption, its key and both values\n"
                 "as shown. Voice files compare by name; against the device, by the size it reports too.\n"
                 "Exit status as diff(1): 0 equal, 1 different, 2 trouble.\n\n"
                 "  --json                  print the differences as one JSON document\n") +
         kDeviceHelp,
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
         kDeviceHelp,
     RunRestore}};

}  // namespace
}  // namespace quillon::cli
