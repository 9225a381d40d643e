#pragma once
// The read and write drivers: move the tables the user marked between the program and the device, one
// table at a time, with the voice files of their file fields when wanted, and report each entry's
// status and the run's outcome.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devicelink/console_session.h"
#include "model/kt_table.h"

namespace quillon {

// One marked leaf table and the text it is listed with.
struct TransferEntry {
  std::string displayName;
  KT_TABLE* table = nullptr;
};

enum class FilePolicy { fpNever = 0, fpAsk = 1, fpAlways = 2 };

// Entry status texts.
inline constexpr const char* kEntryOk = "OK";
inline constexpr const char* kEntryFailed = "Ошибка";
inline constexpr const char* kEntrySkipped = "Пропущено";

class SettingsTransfer {
 public:
  explicit SettingsTransfer(ConsoleSession& session) : session_(session) {}

  std::vector<TransferEntry> transferList;
  // The device line read for each entry, or empty.
  std::vector<std::string> readResults;
  // Whether the voice files of file fields travel too ("загружать файлы сообщений").
  bool loadFiles = true;
  // Where the voice files of the database live: a field's files are in messagesFolder/<object><code>/.
  std::filesystem::path messagesFolder;
  // What a write run starts with (the window asks; the command line may decide in advance).
  FilePolicy initialReplacePolicy = FilePolicy::fpAsk;
  FilePolicy initialDeletePolicy = FilePolicy::fpAsk;
  // The policies of the running write; the answers "for all" change them.
  FilePolicy replacePolicy = FilePolicy::fpAsk;
  FilePolicy deletePolicy = FilePolicy::fpAsk;
  // Verified mode: every table is read twice and taken only when both replies agree, and every written
  // table is read back and compared with what was sent. It also turns itself on once the line has
  // shown an error in this connection.
  bool verify = false;
  bool Verified() const { return verify || session_.lineErrorSeen; }

  // Reads every entry; the database is not changed. Returns the number of tables read completely.
  int ReadSettings();
  // Gives each non-empty read result to its table.
  void ApplyReadValues();
  // Writes every entry, then reads the device information again into deviceInfo (onDeviceInfo runs
  // after it was applied). Returns the number of entries minus the number of errors.
  int WriteSettings(KT_TABLE& deviceInfo, const std::function<void()>& onDeviceInfo = nullptr);

  // The local folder of a file field.
  std::filesystem::path LocalFolder(const KT_TABLE& table, const KT_RECORD& record) const;

 private:
  enum class FileStep { Next, EndRun };
  FileStep WriteFileField(KT_TABLE& table, KT_RECORD& record, int& errors);
  // What the run does after one item, once the user's answers to its errors are in.
  enum class ItemStep { Done, Skipped, EndRun };
  // The run's one decision about an item (see the definition).
  template <class Exchange>
  static ItemStep RunItem(Exchange exchange);
  // Reads what the device holds, replaces or deletes it as the policies say and uploads the local file.
  ItemStep SendFileField(KT_TABLE& table, KT_RECORD& record);

  ConsoleSession& session_;
};

// The records of a table that hold a voice file, in order.
std::vector<KT_RECORD*> FileRecords(const KT_TABLE& table);

}  // namespace quillon
