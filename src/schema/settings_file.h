#pragma once
// The settings file (.qcf) and its messages folder: saving a database, opening one, and checking that a
// file belongs to a configuration the program knows.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/value_error.h"
#include "schema/database.h"

namespace quillon {

inline constexpr const char* kUnknownConfigurationMessage = "Неизвестная конфигурация базы данных. Загрузка невозможна";
inline constexpr const char* kCannotCreateFolderMessage = "Невозможно создать папку: ";

// A file or folder that cannot be read, written or created.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// A value of the file that its field refused. The database is then loaded up to that record.
class LoadError : public ValueError {
 public:
  LoadError(const std::string& section, const std::string& key, const std::string& message)
      : ValueError(message), section(section), key(key) {}
  std::string section;
  std::string key;
};

// Writes the database into the file at path, keeping whatever of the file the database does not
// write, then moves the messages folder along when the path's folder differs from the current one
// (created, emptied and filled with a copy of the old one). Returns true; raises FileError when the
// file cannot be written (nothing changed) or the folder cannot be created (the file is written).
bool SaveDatabaseFile(Database& database, const std::filesystem::path& path);

// Opens the file at path. A file of an unknown configuration is refused with its message (shown
// through the user prompt) and false is returned: database stays as it was. Otherwise a fresh
// database is assembled for its configuration, loaded from the file and put into database, and true
// is returned. Raises FileError when the file cannot be read (database unchanged)
// and LoadError for a value the file holds that its field refuses (database then holds the partly
// loaded new one). The new database takes the pages and the value form views lends.
bool OpenDatabaseFile(std::unique_ptr<Database>& database, const std::filesystem::path& path,
                      const EditorViews& views = {});

// What keeps the file at path from loading cleanly: the unknown-configuration message (no section and
// key), or the first value its field refuses; nothing when every value loads. Messages go nowhere.
// Raises FileError when the file cannot be read.
std::optional<LoadError> FirstRefusedValue(const std::filesystem::path& path);

}  // namespace quillon
