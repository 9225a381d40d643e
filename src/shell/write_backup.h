#pragma once
// The backup before every write from the transfer window: its rows above the write's rows, the read of
// the device's tables into a backup file, and the question when that read failed. A per-user setting
// ("BackupBeforeWrite", on unless turned off) decides whether it runs.

#include <QString>
#include <filesystem>
#include <string>

namespace quillon {

class Tfrm_read;

inline constexpr char kBackupBeforeWriteKey[] = "BackupBeforeWrite";

// The setting, read and written in the user's settings store.
bool BackupBeforeWriteEnabled();
void SetBackupBeforeWriteEnabled(bool enabled);

class WriteBackupStep {
 public:
  // Installs itself as the window's step before a write; the window must outlive it.
  explicit WriteBackupStep(Tfrm_read& window);
  ~WriteBackupStep();
  WriteBackupStep(const WriteBackupStep&) = delete;
  WriteBackupStep& operator=(const WriteBackupStep&) = delete;

  // Where backups go (the per-user backup folder unless a test says otherwise).
  std::filesystem::path folder;
  // A backup for the next write even when the setting is off (a restore is always backed up).
  bool forceNext = false;
  // The backup the last step wrote, empty when none.
  std::filesystem::path lastBackup;

 private:
  bool Wanted() const;
  std::vector<std::string> Rows() const;
  bool Run();

  Tfrm_read& window_;
};

}  // namespace quillon
