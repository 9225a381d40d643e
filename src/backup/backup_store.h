#pragma once
// The backups in the backup folder: listing them (all, or one device's), what each says about its
// device, and keeping only the newest of each serial.

#include <filesystem>
#include <string>
#include <vector>

#include "backup/backup_names.h"

namespace quillon {

// How many backups of one serial are kept.
inline constexpr std::size_t kBackupsKept = 20;

struct BackupEntry {
  std::filesystem::path path;
  std::string serial;
  BackupStamp stamp;
  // From the file's device information: firmware version ("SoftVer") and configuration; empty when the
  // file does not say.
  std::string firmware;
  std::string configId;
};

// The backups in folder, newest first; of one serial only when serial is not empty. Files whose names
// are not backup names are not listed. A missing folder lists nothing.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& folder, const std::string& serial = {});

// What a settings file says of the device it was read from: its DEVICEINFO serial number, firmware and
// configuration (a backup's serial also stands in its name). Empty texts where the file says nothing.
BackupEntry DescribeBackup(const std::filesystem::path& path);

// Removes the backups of serial beyond the newest `keep`, with their messages folders if any. Only files
// named as backups are touched. Returns the removed paths.
std::vector<std::filesystem::path> PruneBackups(const std::filesystem::path& folder, const std::string& serial,
                                                std::size_t keep = kBackupsKept);

// A path in folder for a new backup of serial taken at stamp: the stamp moves on by a second while a file
// of that name exists, so an earlier backup is never overwritten.
std::filesystem::path NewBackupPath(const std::filesystem::path& folder, const std::string& serial, BackupStamp stamp);

}  // namespace quillon
