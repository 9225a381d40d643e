/*
 * Keeps the per-user "backup before write" setting (on when never set) and the step that takes
 * that backup. WriteBackupStep puts its Rows and Run into the transfer window's beforeWrite on
 * construction and clears them on destruction, so the window never calls into a destroyed step.
 * Run reads the device's tables into a stamped file through TakeBackup and, when that fails, asks
 * whether to write anyway.
 */
#include "shell/write_backup.h"

#include <QSettings>
#include <ctime>

#include "backup/backup_names.h"
#include "backup/device_snapshot.h"
#include "model/device_configuration.h"
#include "model/user_prompt.h"
#include "shell/frm_read.h"

namespace quillon {

bool BackupBeforeWriteEnabled() {
  // A missing key reads as true, so the backup runs until the user turns it off.
  return QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon"))
      .value(QLatin1String(kBackupBeforeWriteKey), true)
      .toBool();
}

void SetBackupBeforeWriteEnabled(bool enabled) {
  QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon")).setValue(QLatin1String(kBackupBeforeWriteKey), enabled);
}

WriteBackupStep::WriteBackupStep(Tfrm_read& window) : folder(BackupFolder()), window_(window) {
  // Both callbacks capture this, which is why copying is deleted and the destructor resets
  // beforeWrite.
  window_.beforeWrite.rows = [this] { return Rows(); };
  window_.beforeWrite.run = [this] { return Run(); };
}

WriteBackupStep::~WriteBackupStep() {
  window_.beforeWrite = {};
}

bool WriteBackupStep::Wanted() const {
  return forceNext || BackupBeforeWriteEnabled();
}

std::vector<std::string> WriteBackupStep::Rows() const {
  std::vector<std::string> rows;
  // When no backup is wanted, no rows are added and the window shows only the write's own rows.
  if (!Wanted()) return rows;
  // The rows are the tables the backup reads: every leaf of the configuration the window works for.
  const auto names = AssembleDatabase("backup.qcf", window_.configuration);
  for (const KT_TABLE* leaf : names->LeafTables()) rows.push_back("Резервная копия: " + leaf->GetDescription());
  return rows;
}

bool WriteBackupStep::Run() {
  // Cleared first, so a skipped or failed backup never leaves an older path behind.
  lastBackup.clear();
  if (!Wanted()) return true;
  // forceNext is used up here, before the backup, so it covers exactly one write even if that
  // backup fails.
  forceNext = false;
  // Without the device-information table the write stops without a question.
  if (!window_.deviceInfo) return false;
  const BackupOutcome outcome =
      TakeBackup(window_.Session(), window_.configuration, *window_.deviceInfo, folder, StampOf(std::time(nullptr)));
  if (outcome.ok) {
    lastBackup = outcome.path;
    window_.SetStatusText(1, "Резервная копия сохранена: " + outcome.path.filename().string());
    return true;
  }
  const ModalResult answer = window_.Session().Prompt().ShowQuery("Резервная копия не сделана: " + outcome.problem +
                                                                  ".\nЗаписать настройки без резервной копии?");
  // Only Yes lets the write go on without a backup; any other answer stops it.
  return answer == ModalResult::Yes;
}

}  // namespace quillon
