#pragma once
// Where backups live and what they are called: "<serial>-<yyyy-mm-dd_hhmmss>.qcf" in one per-user folder
// that the desktop program and the command line share.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "model/environment_references.h"

namespace quillon {

// The local date and time a backup was taken, to the second.
struct BackupStamp {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

  // "yyyy-mm-dd_hhmmss": the form in the file name, which also sorts by time.
  std::string Text() const;
  // "dd.mm.yyyy hh:mm:ss", as the user reads it.
  std::string DisplayText() const;
  auto operator<=>(const BackupStamp&) const = default;
};

// The local time of t.
BackupStamp StampOf(std::time_t t);

// "<serial>-<yyyy-mm-dd_hhmmss>.qcf".
std::string BackupFileName(const std::string& serial, const BackupStamp& stamp);

// The serial and the stamp of a backup's file name; nothing for any other name.
struct BackupName {
  std::string serial;
  BackupStamp stamp;
};
std::optional<BackupName> ParseBackupFileName(const std::string& fileName);

// $XDG_DATA_HOME/ORMA/Quillon/backups, with ~/.local/share when XDG_DATA_HOME is unset, empty or not an
// absolute path (as the XDG rules ask). Empty when neither it nor HOME is known.
std::filesystem::path BackupFolder(const EnvironmentLookup& lookup);
std::filesystem::path BackupFolder();

}  // namespace quillon
