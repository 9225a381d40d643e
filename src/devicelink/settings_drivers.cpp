/*
 * Runs the read and write passes over transferList, one table per entry, and reports progress to
 * the session's report. Every device exchange goes through RunItem, which repeats it on retry and
 * turns the result into done, skipped or end of run. Reading only fills readResults; no table
 * changes until ApplyReadValues parses them. Writing resets the file policies, writes each table
 * and then its file fields, and finally reads deviceInfo again.
 */
#include "devicelink/settings_drivers.h"

#include "devicelink/object_commands.h"
#include "model/kt_file.h"

namespace quillon {

// The run's one decision: an item is repeated while the user answers "retry"; Stop, "abort" and a lost
// line end the run; "ignore" skips the item.
template <class Exchange>
SettingsTransfer::ItemStep SettingsTransfer::RunItem(Exchange exchange) {
  // The exchange runs at least once, and again after every retry outcome, with no limit on the
  // number of attempts.
  DialogOutcome outcome;
  do {
    outcome = exchange();
  } while (outcome == DialogOutcome::doRetry);
  if (EndsRun(outcome)) return ItemStep::EndRun;
  return outcome == DialogOutcome::doSkip ? ItemStep::Skipped : ItemStep::Done;
}

std::vector<KT_RECORD*> FileRecords(const KT_TABLE& table) {
  std::vector<KT_RECORD*> records;
  for (int i = 0; i < table.RecordCount(); ++i) {
    KT_RECORD* record = table.RecordAt(i);
    // Null records and records whose value is not a KT_FILE are left out; the order follows the
    // RecordAt indices.
    if (record && record->ValueAs<KT_FILE>()) records.push_back(record);
  }
  return records;
}

std::filesystem::path SettingsTransfer::LocalFolder(const KT_TABLE& table, const KT_RECORD& record) const {
  // The table's value and the record's code form one folder name: value "A" and code "7" give
  // messagesFolder/A7.
  return messagesFolder / (table.GetValue() + record.Code());
}

int SettingsTransfer::ReadSettings() {
  const int entries = static_cast<int>(transferList.size());
  // Every entry starts with an empty result, so one that is skipped, interrupted or never reached
  // stays empty, and ApplyReadValues leaves its table alone.
  readResults.assign(transferList.size(), std::string());
  TransferReport& report = session_.Report();
  int ok = 0;
  for (int i = 0; i < entries; ++i) {
    KT_TABLE& table = *transferList[i].table;
    report.SelectEntry(i);
    report.SetStatusText(1, table.GetDescription());
    report.SetStatusText(2, std::to_string(i + 1) + "/" + std::to_string(entries));
    std::string payload;
    // Verified() is asked on every attempt, so verified reading can start in the middle of a run
    // once the session has seen a line error.
    const ItemStep step = RunItem([&] { return ReadTable(session_, table, payload, Verified()); });
    // Entries after this one get no status, and the final text counts them among the failures.
    if (step == ItemStep::EndRun) break;
    if (step == ItemStep::Skipped) {
      report.SetEntryStatus(i, kEntryFailed);
      continue;
    }
    bool stopped = false;
    if (loadFiles) {
      for (KT_RECORD* record : FileRecords(table)) {
        const std::string folder = LocalFolder(table, *record).string();
        std::string localName;
        // Only EndRun matters here; a skipped download still lets the table count as read.
        const ItemStep file =
            RunItem([&] { return DownloadObjectFile(session_, table, record->Code(), folder, localName); });
        if (file == ItemStep::EndRun) {
          stopped = true;
          break;
        }
      }
    }
    // A table whose files were interrupted is not counted as read: the run did not complete it.
    if (stopped) break;
    ++ok;
    // The payload is kept only after the table's files are done, so a stopped table leaves no
    // result to apply.
    readResults[i] = payload;
    report.SetEntryStatus(i, kEntryOk);
  }
  report.SetStatusText(
      1, ok == entries ? "Настройки прочитаны успешно" : "Ошибок при чтении: " + std::to_string(entries - ok));
  return ok;
}

void SettingsTransfer::ApplyReadValues() {
  for (std::size_t i = 0; i < transferList.size() && i < readResults.size(); ++i) {
    if (!readResults[i].empty()) transferList[i].table->ParseDeviceLine(readResults[i]);
  }
}

SettingsTransfer::FileStep SettingsTransfer::WriteFileField(KT_TABLE& table, KT_RECORD& record, int& errors) {
  const ItemStep step = SendFileField(table, record);
  if (step == ItemStep::Done) return FileStep::Next;
  // A skipped file and an ended file each count one error; only EndRun stops the table's file
  // loop.
  ++errors;
  return step == ItemStep::EndRun ? FileStep::EndRun : FileStep::Next;
}

SettingsTransfer::ItemStep SettingsTransfer::SendFileField(KT_TABLE& table, KT_RECORD& record) {
  const std::string name = record.GetValue();
  const std::filesystem::path local = LocalFolder(table, record) / name;
  std::error_code error;
  // A name of "-" or an empty name means there is no local file. The error_code overload makes a
  // failed check count as absent instead of throwing.
  bool localExists = name != "-" && !name.empty() && std::filesystem::is_regular_file(local, error);

  std::string onDevice;
  if (const ItemStep step = RunItem([&] { return ReadObjectParam(session_, table, record.Code(), onDevice); });
      step != ItemStep::Done) {
    return step;
  }
  // Any reply other than "{}" is treated as a file on the device, and the policies decide what
  // happens to it.
  if (onDevice != "{}") {
    // This is a reference to the member, so the "to all" answers hold for the rest of the run.
    // replacePolicy applies when a local file exists, deletePolicy when none does.
    FilePolicy& policy = localExists ? replacePolicy : deletePolicy;
    bool remove = false;
    switch (policy) {
      case FilePolicy::fpNever:
        localExists = false;
        break;
      case FilePolicy::fpAlways:
        remove = true;
        break;
      case FilePolicy::fpAsk: {
        const std::string question =
            table.GetDescription() + ": Файл уже существует. " + (localExists ? "Заменить?" : "Удалить?");
        switch (session_.Prompt().ShowQueryAll(question)) {
          case ModalResult::Yes:
            remove = true;
            break;
          case ModalResult::No:
            localExists = false;
            break;
          case ModalResult::YesToAll:
            remove = true;
            policy = FilePolicy::fpAlways;
            break;
          case ModalResult::NoToAll:
            policy = FilePolicy::fpNever;
            localExists = false;
            break;
          case ModalResult::Cancel:
            return ItemStep::EndRun;
          // Any other answer deletes nothing and leaves localExists unchanged.
          default:
            break;
        }
        break;
      }
    }
    if (remove) {
      if (const ItemStep step = RunItem([&] { return DeleteObjectFile(session_, table, record.Code()); });
          step != ItemStep::Done) {
        return step;
      }
    }
  }
  if (localExists) return RunItem([&] { return UploadObjectFile(session_, table, record.Code(), local.string()); });
  return ItemStep::Done;
}

int SettingsTransfer::WriteSettings(KT_TABLE& deviceInfo, const std::function<void()>& onDeviceInfo) {
  const int entries = static_cast<int>(transferList.size());
  TransferReport& report = session_.Report();
  int errors = 0;
  // Each run starts from the initial policies, so the "to all" answers of an earlier run do not
  // carry over.
  replacePolicy = initialReplacePolicy;
  deletePolicy = initialDeletePolicy;
  for (int i = 0; i < entries; ++i) {
    KT_TABLE& table = *transferList[i].table;
    report.SelectEntry(i);
    report.SetStatusText(1, table.GetDescription());
    report.SetStatusText(2, std::to_string(i + 1) + "/" + std::to_string(entries));
    const ItemStep step = RunItem([&] { return WriteTable(session_, table, Verified()); });
    if (step == ItemStep::EndRun) {
      ++errors;
      break;
    }
    if (step == ItemStep::Skipped) {
      ++errors;
      report.SetEntryStatus(i, kEntrySkipped);
      continue;
    }
    bool stopped = false;
    if (loadFiles) {
      for (KT_RECORD* record : FileRecords(table)) {
        // File errors are added to errors but do not change this entry's OK status.
        if (WriteFileField(table, *record, errors) == FileStep::EndRun) {
          stopped = true;
          break;
        }
      }
    }
    if (stopped) break;
    report.SetEntryStatus(i, kEntryOk);
  }
  // After a lost line nothing more can be asked; its message was shown once.
  while (!session_.LineLost()) {
    std::string payload;
    const DialogOutcome outcome = ReadObject(session_, deviceInfo, payload);
    if (EndsRun(outcome)) break;
    if (outcome == DialogOutcome::doDone) {
      deviceInfo.ParseDeviceLine(payload);
      if (onDeviceInfo) onDeviceInfo();
      break;
    }
  }
  report.SetStatusText(1, errors == 0 ? "Настройки записаны успешно" : "Ошибок при записи: " + std::to_string(errors));
  return entries - errors;
}

}  // namespace quillon
