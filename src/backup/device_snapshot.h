#pragma once
// The device's side of a comparison and of a backup: every table read into a database of its own (the
// open settings file stays untouched), and what the device reports of its voice files.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backup/backup_names.h"
#include "backup/database_diff.h"
#include "devicelink/console_session.h"
#include "devicelink/voice_converter.h"
#include "schema/database.h"

namespace quillon {

struct DeviceReadOutcome {
  std::unique_ptr<Database> database;  // nothing unless every table was read
  std::string problem;                 // why not, for the user
};

// Reads every table (not the voice files) into a fresh database of configuration whose device
// information is a copy of deviceInfo (what the device told at log-in). Progress and error dialogs go
// through the session's report and prompt, as in any read.
DeviceReadOutcome ReadDeviceDatabase(ConsoleSession& session, const DeviceConfiguration& configuration,
                                     const KT_TABLE& deviceInfo);

// What the device holds for each voice-file field of database's tables. Nothing when the user stopped or
// aborted; a field the user skipped holds the name "?".
std::optional<VoiceFileEntries> ReadDeviceVoiceFiles(ConsoleSession& session, const Database& database);

// The file side measured for a comparison with a device: each named voice file with the size its
// device form would have (converted into tempFolder), or no size when the local file is missing or does
// not convert.
VoiceFileEntries MeasureLocalVoiceFiles(const Database& database, VoiceConverter& converter,
                                        const std::filesystem::path& tempFolder);

struct BackupOutcome {
  bool ok = false;
  std::filesystem::path path;                  // the backup written
  std::vector<std::filesystem::path> removed;  // older backups of the serial that were pruned
  std::string problem;                         // why there is no backup, for the user
};

// Reads the device's tables and saves them, with the device information, as a new backup of its serial
// in folder (created when missing), then keeps only the newest backups of that serial. The session's
// report shows the read while `report` is given.
BackupOutcome TakeBackup(ConsoleSession& session, const DeviceConfiguration& configuration, const KT_TABLE& deviceInfo,
                         const std::filesystem::path& folder, const BackupStamp& stamp,
                         TransferReport* report = nullptr);

// The serial number the device information holds ("0" when none).
std::string SerialOf(const KT_TABLE& deviceInfo);

}  // namespace quillon
