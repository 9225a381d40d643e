#include "schema/settings_file.h"

#include <charconv>
#include <vector>

#include "model/folders.h"
#include "model/ini_document.h"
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
    CapturingPrompt prompt;
    ScopedPrompt scoped(prompt);
    try {
      if (record.Value().SetValue(*text)) continue;
      const std::string message = prompt.messages.empty() ? record.Value().RangeError() : prompt.messages.front();
      return LoadError(table.GetName(), record.Name(), RecordMessage(record, message));
    } catch (const ValueError& error) {
      return LoadError(table.GetName(), record.Name(), RecordMessage(record, error.what()));
    }
  }
  return std::nullopt;
}

bool IsWithin(const fs::path& inner, const fs::path& outer) {
  const fs::path a = fs::weakly_canonical(inner);
  const fs::path b = fs::weakly_canonical(outer);
  auto [stop, ignored] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return stop == b.end() || (std::next(stop) == b.end() && stop->empty());
}

void MoveMessagesFolder(Database& database, const fs::path& newFolder) {
  const fs::path oldFolder = database.messagesFolder;
  database.messagesFolder = newFolder;
  std::error_code error;
  fs::create_directories(newFolder, error);
  if (!fs::is_directory(newFolder, error)) throw FileError(kCannotCreateFolderMessage + newFolder.string());
  EmptyFolder(newFolder);
  if (!oldFolder.empty() && fs::is_directory(oldFolder, error)) CopyFolder(oldFolder, newFolder);
}

}  // namespace

bool SaveDatabaseFile(Database& database, const fs::path& path) {
  const fs::path newFolder = MessagesFolderOf(path);
  const bool moveFolder = database.messagesFolder.native() != newFolder.native();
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
  } catch (const IniError& iniError) {
    throw FileError(iniError.what());
  }
  std::string writeError;
  if (!ini.SaveFile(path, &writeError)) throw FileError(writeError);
  if (moveFolder) MoveMessagesFolder(database, newFolder);
  return true;
}

bool OpenDatabaseFile(std::unique_ptr<Database>& database, const fs::path& path, const EditorViews& views) {
  const IniDocument ini = ReadIni(path);
  const std::optional<int> id = ConfigurationNamedIn(ini);
  const DeviceConfiguration* configuration = id ? FindConfiguration(*id) : nullptr;
  if (!configuration) {
    CurrentPrompt().ShowError(kUnknownConfigurationMessage);
    return false;
  }
  database = AssembleDatabase(path, *configuration, views);
  database->messagesFolder = MessagesFolderOf(path);
  try {
    database->root->LoadFromIni(ini);
  } catch (const ValueError& error) {
    if (auto refused = FirstRefusedIn(*database->root, ini)) throw *refused;
    throw LoadError("", "", error.what());
  }
  return true;
}

std::optional<LoadError> FirstRefusedValue(const fs::path& path) {
  std::unique_ptr<Database> database;
  CapturingPrompt prompt;
  ScopedPrompt scoped(prompt);
  try {
    if (!OpenDatabaseFile(database, path)) return LoadError("", "", kUnknownConfigurationMessage);
  } catch (const LoadError& refused) {
    return refused;
  }
  if (prompt.messages.empty()) return std::nullopt;
  // A time or a date reports a refused text itself and the loading goes on: find where it was.
  if (auto refused = FirstRefusedIn(*database->root, ReadIni(path))) return refused;
  return LoadError("", "", prompt.messages.front());
}

}  // namespace quillon
