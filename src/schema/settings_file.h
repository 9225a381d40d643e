#pragma once
// The settings file (.qcf) and its messages folder: saving a database, opening one, and checking that a
// file belongs to a configuration the program knows.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/durable_file.h"
#include "model/ini_document.h"
#include "model/user_prompt.h"
#include "model/value_error.h"
#include "schema/database.h"

namespace quillon {

inline constexpr const char* kUnknownConfigurationMessage = "Неизвестная конфигурация базы данных. Загрузка невозможна";
inline constexpr const char* kCannotCreateFolderMessage = "Невозможно создать папку: ";
inline constexpr const char* kUtf8FileNotice = "Файл в кодировке UTF-8; он будет сохранён в кодировке Windows-1251";

// A file or folder that cannot be read, written or created.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// The settings file was written, but its messages folder could not be made or filled: the message
// names the folder, or every voice file that was not copied (or not cleared out of the way).
class MessagesFolderError : public FileError {
 public:
  using FileError::FileError;
};

// A value of the file that its field refused. The database is then loaded up to that record.
class LoadError : public ValueError {
 public:
  LoadError(const std::string& section, const std::string& key, const std::string& message)
      : ValueError(message), section(section), key(key) {}
  std::string section;
  std::string key;
};

// What opening a file found that its user should hear of. The database is loaded all the same.
struct LoadReport {
  bool readAsUtf8 = false;                         // the file was UTF-8; saving writes it in code page 1251
  int replacedCharacters = 0;                      // characters of a UTF-8 file that code page 1251 cannot hold
  std::vector<IniDocument::Duplicate> duplicates;  // sections and keys that are not read
  std::vector<LoadError> refused;                  // values the fields refused, in file order

  // The UTF-8 notice and one line for each duplicate (the values' refusals are not among them).
  std::vector<std::string> FileNotices() const;
  // One line for each refused value: "[SECTION] key (description) : message".
  std::vector<std::string> RefusedLines() const;
};

// What the loading does with a value that its field refuses.
enum class RefusedValues {
  StopLoading,   // the first one raises LoadError; a time or date shows its message and loading goes on
  KeepDefaults,  // every one keeps its default and is listed in the report's refused values
};

// Writes the database into the file at path, keeping whatever of the file the database does not
// write, with CR LF line ends in code page 1251, durably (see ReplaceFileDurably; calls are the disk's
// system calls). "DEVICEINFO" carries the device's values as the database holds them and the "ConfigID"
// of the database's configuration. Then moves the messages folder along when the path's folder is
// another folder than the current one (created, emptied and filled with a copy of the old one; the
// database's folder is switched once the new one exists). Returns true; raises FileError when the
// file cannot be written (nothing changed: the message names the file and the system's reason) and
// MessagesFolderError when the folder cannot be created or filled (the file is written).
bool SaveDatabaseFile(Database& database, const std::filesystem::path& path, DiskCalls& calls = RealDiskCalls());

// Opens the file at path. A file of an unknown configuration is refused with its message (shown
// through prompt) and false is returned: database stays as it was. Otherwise a fresh
// database is assembled for its configuration, loaded from the file (the device
// information included, "ConfigID" excepted) and put into database, and true is returned. Raises
// FileError when the file cannot be read (database unchanged). With RefusedValues::StopLoading, raises
// LoadError for a value the file holds that its field refuses (database then holds the partly loaded
// new one). What the user should hear of goes into report when given; a refused device-information
// value always keeps its default and is only reported. The new database takes the pages and the value
// form views lends, and reports through prompt (which must outlive it).
bool OpenDatabaseFile(std::unique_ptr<Database>& database, const std::filesystem::path& path, UserPrompt& prompt,
                      LoadReport* report = nullptr, RefusedValues refusedValues = RefusedValues::StopLoading,
                      const EditorViews& views = {});

// What keeps the file at path from loading cleanly: the unknown-configuration message (no section and
// key), or the first value its field refuses; nothing when every value loads. Messages go nowhere.
// Raises FileError when the file cannot be read.
std::optional<LoadError> FirstRefusedValue(const std::filesystem::path& path);

}  // namespace quillon
