/*
 * Provides the --no-backup option and the backup taken before a device write. NoBackupOption
 * returns a parser hook that sets a caller's flag. With the flag set, BackupBeforeWrite only says
 * that no backup is made. Otherwise it reads the device into a new timestamped backup in the
 * backup folder and reports the path and any older backups removed.
 */
#include "app/cli/device_backup.h"

#include <ctime>

#include "backup/backup_names.h"
#include "backup/device_snapshot.h"

namespace quillon::cli {

const char* const kNoBackupHelp =
    "  --no-backup             write without first saving the device's settings as a backup\n"
    "                          (see quillon-cli backups; a failed backup read stops the write)\n";

ExtraOption NoBackupOption(bool& noBackup) {
  // The lambda holds a reference to noBackup, so the flag must outlive every use of the returned
  // option. Returning false leaves other arguments to the parser.
  return [&noBackup](const std::vector<std::string>& args, std::size_t& i, std::string&) {
    if (args[i] != "--no-backup") return false;
    noBackup = true;
    return true;
  };
}

bool BackupBeforeWrite(DeviceRun& run, const Database& database, bool noBackup) {
  if (noBackup) {
    run.progress.PrintLine("Резервная копия не делается (--no-backup)");
    return true;
  }
  StderrReport report(run.progress);
  // One prefixed progress name per leaf table, for the report of the backup read.
  for (const KT_TABLE* leaf : database.LeafTables())
    report.names.push_back("Резервная копия: " + leaf->GetDescription());
  const BackupOutcome outcome = TakeBackup(run.session, database.configuration, *database.deviceInfo, BackupFolder(),
                                           StampOf(std::time(nullptr)), &report);
  if (!outcome.ok) {
    run.progress.PrintLine("Резервная копия не сделана: " + outcome.problem +
                           ". Запись не выполнена (--no-backup записывает без резервной копии).");
    return false;
  }
  run.progress.PrintLine("Резервная копия: " + outcome.path.string());
  // Each older backup that the store removed is reported on its own line.
  for (const auto& removed : outcome.removed)
    run.progress.PrintLine("Удалена старая резервная копия: " + removed.string());
  return true;
}

}  // namespace quillon::cli
