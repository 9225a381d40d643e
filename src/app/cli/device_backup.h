#pragma once
// The backup every write to a device starts with (write, restore), unless --no-backup.

#include "app/cli/device_run.h"

namespace quillon::cli {

// Reads the connected device into a new backup in the backup folder; progress and the outcome on stderr.
// False, with the reason, when there is no backup: the write must not go on.
bool BackupBeforeWrite(DeviceRun& run, const Database& database, const DeviceOptions& options);

}  // namespace quillon::cli
