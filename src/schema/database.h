#pragma once
// A whole settings database: the tree under the root, the two tables outside it, the action
// catalogues every action value is bound to, and the file the database belongs to.

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

#include "model/device_configuration.h"
#include "model/kt_table.h"

namespace quillon {

class KT_ACTIONS;

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The configuration the database was built for.
  DeviceConfiguration configuration;
  // The settings file the database belongs to (it need not exist), and its messages folder (empty
  // until the database was saved or opened: a database assembled in memory has no voice files yet).
  std::filesystem::path currentFile;
  std::filesystem::path messagesFolder;

  // Declared before the tables: action values point at their catalogue, so the catalogues go last.
  std::array<std::unique_ptr<KT_ACTIONS>, 4> catalogues;
  std::unique_ptr<KT_TABLE> root;
  std::unique_ptr<KT_TABLE> deviceInfo;
  std::unique_ptr<KT_TABLE> clock;

  // The main tables, owned by the root.
  KT_TABLE* sysParam = nullptr;
  KT_TABLE* extTable = nullptr;
  KT_TABLE* timetables = nullptr;
  KT_TABLE* menus = nullptr;
  KT_TABLE* mailboxes = nullptr;
  KT_TABLE* subst = nullptr;

  // A table by its name (letter case ignored): any table of the tree, "DEVICEINFO" or "CLOCK".
  KT_TABLE* FindTable(std::string_view name) const;
  // The leaf tables of the tree in tree order (the order of a full transfer).
  std::vector<KT_TABLE*> LeafTables() const;
  // Where the values of all three tables report a refusal (nullptr: nowhere). The program, the command
  // line and tests lend their own; it must outlive its use.
  void SetPrompt(UserPrompt* prompt) const;
};

// Builds a complete database with every field at its default for the configuration, belonging to the
// settings file at path. The root is captioned "База настроек: " + the file-name part of path. Tables
// and digit strings take the pages and the value form views lends (the GUI's; none by default).
std::unique_ptr<Database> AssembleDatabase(const std::filesystem::path& path, const DeviceConfiguration& configuration,
                                           const EditorViews& views = {});

// The messages folder of a settings file: its path with the extension replaced by ".messages", as a
// folder (trailing separator).
std::filesystem::path MessagesFolderOf(const std::filesystem::path& settingsFile);

}  // namespace quillon
