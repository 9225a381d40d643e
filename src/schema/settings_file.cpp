#include "schema/settings_file.h"

#include <charconv>
#include <vector>

#include "model/folders.h"
#include "model/ini_document.h"
#include "model/text.h"
#include "model/user_prompt.h"
#include "schema/service_tables_schema.h"
#include "schema/tree_schema.h"

namespace quillon {
namespace fs = std::filesystem;
namespace {

IniDocument ReadIni(const fs::path& path) {
  IniDocument ini;
  std::string error;
  if (!ini.LoadFile(path, &error))
    throw FileError(error.empty() ? "Невозможно прочитать файл: " + path.string() : error);
  return ini;
}

std::optional<int> ConfigurationNamedIn(const IniDocument& ini) {
  const std::string text = ini.ReadString(schema::kDeviceInfoTable.name, schema::kConfigIdKey, "?");
  int id = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, id);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  for (const DeviceConfiguration& configuration : DeviceConfigurations()) {
    if (configuration.ConfigID == id) return id;
  }
  return std::nullopt;
}

// Collects what a value reports through the prompt while the file is checked value by value.
class CapturingPrompt : public UserPrompt {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override {
    messages.push_back(text);
    return ModalResult::Abort;
  }
  ModalResult ShowErrorAbortRetry(const std::string& text) override {
    messages.push_back(text);
    return ModalResult::Abort;
  }
  void ShowError(const std::string& text) override { messages.push_back(text); }
  ModalResult ShowQuery(const std::string&) override { return ModalResult::Cancel; }
  ModalResult ShowQueryAll(const std::string&) override { return ModalResult::Cancel; }
  std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> messages;
};

std::string RecordMessage(const KT_RECORD& record, const std::string& message) {
  return record.Name() + " (" + record.Description() + ") : " + message;
}

// Sets a value from the file's text; what the field says when it refuses it (the value keeps what it
// had), nothing when it takes it.
std::optional<std::string> Refusal(KT_RECORD& record, const std::string& text) {
  // What the value would show goes to a prompt lent to its table for the time of the one setting.
  CapturingPrompt prompt;
  KT_TABLE& table = *record.Table();
  UserPrompt* const lent = table.OwnPrompt();
  table.SetPrompt(&prompt);
  std::optional<std::string> message;
  try {
    if (!record.Value().SetValue(text)) {
      message = RecordMessage(record, prompt.messages.empty() ? record.Value().RangeError() : prompt.messages.front());
    }
  } catch (const ValueError& error) {
    message = RecordMessage(record, error.what());
  }
  table.SetPrompt(lent);
  return message;
}

// Walks the tables in loading order and sets every value the file holds once more; values that were
// loaded take their own text again, so the first one that refuses is the one loading stopped at.
std::optional<LoadError> FirstRefusedIn(const KT_TABLE& table, const IniDocument& ini) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    KT_RECORD& record = *table.RecordAt(i);
    if (const KT_TABLE* child = record.ValueAs<KT_TABLE>()) {
      if (auto refused = FirstRefusedIn(*child, ini)) return refused;
      continue;
    }
    const std::optional<std::string> text = ini.Find(table.GetName(), record.Name());
    if (!text) continue;
    if (auto message = Refusal(record, *text)) return LoadError(table.GetName(), record.Name(), *message);
  }
  return std::nullopt;
}

// Loads a table as its own LoadFromIni does, except that a refused value keeps its default and is
// listed instead of ending the loading. Keys in skipped are not read.
void LoadKeepingDefaults(KT_TABLE& table, const IniDocument& ini, std::vector<LoadError>& refused,
                         std::string_view skipped = {}) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    KT_RECORD& record = *table.RecordAt(i);
    if (KT_TABLE* child = record.ValueAs<KT_TABLE>()) {
      child->SetVisible(ini.ReadBool(child->GetName(), "isVisible", false));
      LoadKeepingDefaults(*child, ini, refused);
      continue;
    }
    if (!skipped.empty() && EqualsIgnoreCase(record.Name(), skipped)) continue;
    const std::optional<std::string> text = ini.Find(table.GetName(), record.Name());
    if (!text) continue;
    if (auto message = Refusal(record, *text)) refused.emplace_back(table.GetName(), record.Name(), *message);
  }
}

bool IsWithin(const fs::path& inner, const fs::path& outer) {
  const fs::path a = fs::weakly_canonical(inner);
  const fs::path b = fs::weakly_canonical(outer);
  auto [stop, ignored] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return stop == b.end() || (std::next(stop) == b.end() && stop->empty());
}

std::string ListOf(const std::vector<fs::path>& paths, const fs::path& folder) {
  std::string list;
  for (const fs::path& path : paths) {
    const fs::path relative = path.lexically_proximate(folder);
    list += (list.empty() ? "" : ", ") + (relative.empty() ? path : relative).string();
  }
  return list;
}

// The new folder becomes the database's once it exists, whatever the copy then brings.
void MoveMessagesFolder(Database& database, const fs::path& newFolder) {
  std::error_code error;
  fs::create_directories(newFolder, error);
  if (!fs::is_directory(newFolder, error)) throw MessagesFolderError(kCannotCreateFolderMessage + newFolder.string());
  const fs::path oldFolder = database.messagesFolder;
  database.messagesFolder = newFolder;
  std::vector<fs::path> notRemoved;
  std::vector<fs::path> notCopied;
  EmptyFolder(newFolder, &notRemoved);
  if (!oldFolder.empty() && fs::is_directory(oldFolder, error)) CopyFolder(oldFolder, newFolder, &notCopied);
  std::string problems;
  if (!notCopied.empty()) {
    problems = "Файлы сообщений не скопированы из папки " + oldFolder.string() + " в папку " + newFolder.string() +
               ": " + ListOf(notCopied, oldFolder);
  }
  if (!notRemoved.empty()) {
    problems += (problems.empty() ? "" : "\n") + std::string("Не удалось удалить из папки ") + newFolder.string() +
                ": " + ListOf(notRemoved, newFolder);
  }
  if (!problems.empty()) throw MessagesFolderError(problems);
}

// What of the device information the file holds is shown and saved again until a device read
// replaces it; "ConfigID" is always the configuration's.
void LoadDeviceInformation(Database& database, const IniDocument& ini, std::vector<LoadError>& refused) {
  LoadKeepingDefaults(*database.deviceInfo, ini, refused, schema::kConfigIdKey);
}

std::string DuplicateLine(const IniDocument::Duplicate& duplicate) {
  const std::string where = " (строка " + std::to_string(duplicate.line) + ")";
  if (duplicate.key.empty()) {
    return "Секция [" + duplicate.section + "] повторяется" + where + "; читается первая, повтор не читается";
  }
  return "Ключ " + duplicate.key + " в секции [" + duplicate.section + "] повторяется" + where +
         "; читается первый, повтор не читается";
}

}  // namespace

std::vector<std::string> LoadReport::FileNotices() const {
  std::vector<std::string> lines;
  if (readAsUtf8) lines.emplace_back(kUtf8FileNotice);
  if (replacedCharacters > 0) {
    lines.push_back("Символов, которых нет в кодировке Windows-1251: " + std::to_string(replacedCharacters) +
                    "; они заменены знаком \"?\"");
  }
  for (const IniDocument::Duplicate& duplicate : duplicates) lines.push_back(DuplicateLine(duplicate));
  return lines;
}

std::vector<std::string> LoadReport::RefusedLines() const {
  std::vector<std::string> lines;
  for (const LoadError& error : refused) {
    lines.push_back((error.section.empty() ? "" : "[" + error.section + "] ") + error.what());
  }
  return lines;
}

bool SaveDatabaseFile(Database& database, const fs::path& path, DiskCalls& calls) {
  const fs::path newFolder = MessagesFolderOf(path);
  const bool moveFolder = database.messagesFolder.empty() || !SameFolder(database.messagesFolder, newFolder);
  // Emptying a folder that holds the old one (or copying a folder into itself) would destroy the very
  // voice files the move is meant to carry along.
  if (moveFolder && !database.messagesFolder.empty() &&
      (IsWithin(database.messagesFolder, newFolder) || IsWithin(newFolder, database.messagesFolder))) {
    throw FileError("Папки сообщений вложены одна в другую: " + database.messagesFolder.string() + ", " +
                    newFolder.string());
  }
  IniDocument ini;
  std::error_code error;
  if (fs::exists(path, error)) ini = ReadIni(path);
  try {
    database.root->SaveToIni(ini);
    database.deviceInfo->SaveToIni(ini);
    ini.WriteString(schema::kDeviceInfoTable.name, schema::kConfigIdKey,
                    std::to_string(database.configuration.ConfigID));
  } catch (const IniError& iniError) {
    throw FileError(iniError.what());
  }
  ini.UseWindowsLineEndings();
  std::string writeError;
  if (!ini.SaveFile(path, calls, &writeError)) throw FileError(writeError);
  if (moveFolder) MoveMessagesFolder(database, newFolder);
  return true;
}

bool OpenDatabaseFile(std::unique_ptr<Database>& database, const fs::path& path, UserPrompt& prompt, LoadReport* report,
                      RefusedValues refusedValues, const EditorViews& views) {
  const IniDocument ini = ReadIni(path);
  const std::optional<int> id = ConfigurationNamedIn(ini);
  const DeviceConfiguration* configuration = id ? FindConfiguration(*id) : nullptr;
  if (!configuration) {
    prompt.ShowError(kUnknownConfigurationMessage);
    return false;
  }
  LoadReport found;
  found.readAsUtf8 = ini.ReadAsUtf8();
  found.replacedCharacters = ini.ReplacedCharacters();
  found.duplicates = ini.Duplicates();
  if (report) *report = found;
  database = AssembleDatabase(path, *configuration, views);
  database->SetPrompt(&prompt);
  database->messagesFolder = MessagesFolderOf(path);
  if (refusedValues == RefusedValues::KeepDefaults) {
    LoadKeepingDefaults(*database->root, ini, found.refused);
  } else {
    try {
      database->root->LoadFromIni(ini);
    } catch (const ValueError& error) {
      if (auto refused = FirstRefusedIn(*database->root, ini)) throw *refused;
      throw LoadError("", "", error.what());
    }
  }
  LoadDeviceInformation(*database, ini, found.refused);
  if (report) *report = std::move(found);
  return true;
}

std::optional<LoadError> FirstRefusedValue(const fs::path& path) {
  std::unique_ptr<Database> database;
  CapturingPrompt prompt;
  LoadReport report;
  if (!OpenDatabaseFile(database, path, prompt, &report, RefusedValues::KeepDefaults)) {
    return LoadError("", "", kUnknownConfigurationMessage);
  }
  if (report.refused.empty()) return std::nullopt;
  return report.refused.front();
}

}  // namespace quillon
