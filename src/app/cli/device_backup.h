#pragma once
// The backup every write to a device starts with (write, restore), unless --no-backup.

#include "app/cli/device_run.h"

namespace quillon::cli {

// Takes "--no-backup" into noBackup; for ParseOptions.
ExtraOption NoBackupOption(bool& noBackup);

// Reads the connected device into a new backup in the backup folder; progress and the outcome on stderr.
// False, with the reason, when there is no backup: the write must not go on. Does nothing but say so
// when noBackup.
bool BackupBeforeWrite(DeviceRun& run, const Database& database, bool noBackup);

// The --help lines of --no-backup.
extern const char* const kNoBackupHelp;

}  // namespace quillon::cli
