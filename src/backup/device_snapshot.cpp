/*
 * Reads a device's tables into a database of their own, gathers voice-file names and sizes from
 * the device or from local files, and writes backups. ReadDeviceDatabase fills a fresh database
 * through a SettingsTransfer over every leaf table, and TakeBackup runs that read under the given
 * report before it saves and prunes. Both voice-file readers key their entries by the table's
 * value followed by the record code, so the device side and the file side meet at one address.
 */
#include "backup/device_snapshot.h"

#include "backup/backup_store.h"
#include "devicelink/object_commands.h"
#include "devicelink/settings_drivers.h"
#include "devicelink/transfer_report.h"
#include "model/value_error.h"
#include "schema/settings_file.h"

namespace quillon {
namespace fs = std::filesystem;
namespace {

// Stored as the name, with no size, for a field whose read ended neither done, stopped nor
// aborted.
constexpr const char* kNotRead = "?";

// Shows the session's progress in another report while it lives.
class ReportSwap {
 public:
  // The report current at construction is kept so the destructor restores it; with a null report
  // nothing is swapped, but the restore still runs.
  ReportSwap(ConsoleSession& session, TransferReport* report) : session_(session), previous_(session.Report()) {
    if (report) session_.SetReport(report);
  }
  ~ReportSwap() { session_.SetReport(&previous_); }
  ReportSwap(const ReportSwap&) = delete;
  ReportSwap& operator=(const ReportSwap&) = delete;

 private:
  ConsoleSession& session_;
  TransferReport& previous_;
};

void CopyDeviceInfo(const KT_TABLE& from, KT_TABLE& to) {
  // Copies by position, up to the shorter of the two tables.
  for (int i = 0; i < from.RecordCount() && i < to.RecordCount(); ++i) {
    try {
      to.RecordAt(i)->Value().SetValue(from.RecordAt(i)->GetValue());
    } catch (const ValueError&) {
      // Both tables are of one schema: what one holds, the other takes.
    }
  }
}

}  // namespace

std::string SerialOf(const KT_TABLE& deviceInfo) {
  const KT_RECORD* record = deviceInfo.FindRecord("SerialNum");
  const std::string serial = record ? record->GetValue() : std::string();
  // An absent record and an empty value both give "0", so a backup always has a serial to be named
  // by.
  return serial.empty() ? "0" : serial;
}

DeviceReadOutcome ReadDeviceDatabase(ConsoleSession& session, const DeviceConfiguration& configuration,
                                     const KT_TABLE& deviceInfo) {
  DeviceReadOutcome outcome;
  auto database = AssembleDatabase("device.qcf", configuration);
  database->SetPrompt(&session.Prompt());  // a refused reply value is reported like the transfer
  SettingsTransfer transfer(session);
  for (KT_TABLE* leaf : database->LeafTables()) transfer.transferList.push_back({leaf->GetDescription(), leaf});
  transfer.loadFiles = false;
  const int entries = static_cast<int>(transfer.transferList.size());
  const int read = transfer.ReadSettings();
  // A partial read gives no database at all: with 3 of 5 tables read, problem is "прочитано таблиц
  // 3 из 5" and the assembled database is dropped on return.
  if (read != entries) {
    outcome.problem = "прочитано таблиц " + std::to_string(read) + " из " + std::to_string(entries);
    return outcome;
  }
  // Read values are applied only once every table came back; the log-in device information is then
  // copied over.
  transfer.ApplyReadValues();
  CopyDeviceInfo(deviceInfo, *database->deviceInfo);
  outcome.database = std::move(database);
  return outcome;
}

std::optional<VoiceFileEntries> ReadDeviceVoiceFiles(ConsoleSession& session, const Database& database) {
  VoiceFileEntries entries;
  for (const KT_TABLE* table : database.LeafTables()) {
    for (const KT_RECORD* record : FileRecords(*table)) {
      std::string payload;
      DialogOutcome outcome;
      do {
        outcome = ReadObjectParam(session, *table, record->Code(), payload);
      } while (outcome == DialogOutcome::doRetry);
      // Stopping or aborting drops every entry gathered so far, not just this field.
      if (outcome == DialogOutcome::doCancelled || outcome == DialogOutcome::doAbort) return std::nullopt;
      const std::string address = table->GetValue() + record->Code();
      entries[address] = outcome == DialogOutcome::doDone ? ParseVoiceFileReply(payload) : VoiceFileEntry{kNotRead, {}};
    }
  }
  return entries;
}

VoiceFileEntries MeasureLocalVoiceFiles(const Database& database, VoiceConverter& converter,
                                        const fs::path& tempFolder) {
  VoiceFileEntries entries;
  std::error_code error;
  fs::create_directories(tempFolder, error);
  const fs::path converted = tempFolder / "measure.ktm";
  for (const KT_TABLE* table : database.LeafTables()) {
    for (const KT_RECORD* record : FileRecords(*table)) {
      const std::string name = record->GetValue();
      const std::string address = table->GetValue() + record->Code();
      // Empty and "-" both mean no file and give an entry with an empty name and no size.
      if (name.empty() || name == "-") {
        entries[address] = {};
        continue;
      }
      VoiceFileEntry entry{name, std::nullopt};
      const fs::path local = database.messagesFolder / address / name;
      // A size is set only when the messages folder is known, the file exists, it converts and the
      // converted file's size can be read; otherwise the name stands alone.
      if (!database.messagesFolder.empty() && fs::is_regular_file(local, error) &&
          converter.WavToDevice(local.string(), converted.string()).ok()) {
        const auto size = fs::file_size(converted, error);
        if (!error) entry.size = size;
      }
      // One temporary file serves every record and is removed after each, so no conversion is left
      // behind.
      fs::remove(converted, error);
      entries[address] = entry;
    }
  }
  return entries;
}

BackupOutcome TakeBackup(ConsoleSession& session, const DeviceConfiguration& configuration, const KT_TABLE& deviceInfo,
                         const fs::path& folder, const BackupStamp& stamp, TransferReport* report) {
  BackupOutcome outcome;
  if (folder.empty()) {
    outcome.problem = "не известна папка для резервных копий (не заданы XDG_DATA_HOME и HOME)";
    return outcome;
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) {
    outcome.problem = "невозможно создать папку: " + folder.string();
    return outcome;
  }
  DeviceReadOutcome read;
  {
    // The swap ends with this block, so the previous report is back before saving and pruning.
    ReportSwap swap(session, report);
    read = ReadDeviceDatabase(session, configuration, deviceInfo);
  }
  if (!read.database) {
    outcome.problem = "настройки устройства не прочитаны (" + read.problem + ")";
    return outcome;
  }
  const std::string serial = SerialOf(deviceInfo);
  const fs::path path = NewBackupPath(folder, serial, stamp);
  Database& backup = *read.database;
  backup.currentFile = path;
  // A backup holds no voice files: no messages folder beside it.
  backup.messagesFolder = MessagesFolderOf(path);
  try {
    // A failed save returns the exception's text with ok still false; pruning runs only after a
    // successful save.
    SaveDatabaseFile(backup, path);
  } catch (const FileError& saveError) {
    outcome.problem = saveError.what();
    return outcome;
  }
  outcome.ok = true;
  outcome.path = path;
  outcome.removed = PruneBackups(folder, serial);
  return outcome;
}

}  // namespace quillon
