#include "app/cli/device_backup.h"

#include <ctime>

#include "backup/backup_names.h"
#include "backup/device_snapshot.h"

namespace quillon::cli {

bool BackupBeforeWrite(DeviceRun& run, const Database& database, const DeviceOptions& options) {
  if (options.noBackup) {
    std::cerr << "Резервная копия не делается (--no-backup)\n";
    return true;
  }
  StderrReport report;
  for (const KT_TABLE* leaf : database.LeafTables())
    report.names.push_back("Резервная копия: " + leaf->GetDescription());
  const BackupOutcome outcome = TakeBackup(run.session, database.configuration, *database.deviceInfo, BackupFolder(),
                                           StampOf(std::time(nullptr)), &report);
  if (!outcome.ok) {
    std::cerr << "Резервная копия не сделана: " << outcome.problem
              << ". Запись не выполнена (--no-backup записывает без резервной копии).\n";
    return false;
  }
  std::cerr << "Резервная копия: " << outcome.path.string() << "\n";
  for (const auto& removed : outcome.removed)
    std::cerr << "Удалена старая резервная копия: " << removed.string() << "\n";
  return true;
}

}  // namespace quillon::cli
