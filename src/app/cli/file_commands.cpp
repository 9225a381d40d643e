// Settings-file subcommands of quillon-cli: new, show, get, set and check.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/json_text.h"
#include "app/cli/stderr_prompt.h"
#include "model/device_configuration.h"
#include "model/ini_document.h"
#include "schema/database.h"
#include "schema/settings_file.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// Returns kUsage so that each Run function can end with `return UsageError(...)`; the synopsis
// printed is the command's own, taken from the Command it was given.
int UsageError(const Command& command, const std::string& problem) {
  std::cerr << "quillon-cli " << command.name << ": " << problem << "\nUsage: quillon-cli " << command.synopsis << "\n";
  return kUsage;
}

// The flag taken out of args; true when it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
  // Only the first occurrence is removed. A flag given twice leaves one copy in args, where it
  // counts as a positional argument: "show f.qcf --json --json" keeps "f.qcf --json", so "--json"
  // is looked up as a table name and the command fails.
  const auto found = std::find(args.begin(), args.end(), flag);
  if (found == args.end()) return false;
  args.erase(found);
  return true;
}

// Notices go to stderr so that stdout carries only the output asked for, which keeps --json output
// parseable.
void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::cerr << line << "\n";
}

// Opens the file into a database, every refused value kept at its default and listed in report;
// prints why not and gives the exit status when it fails. What the file holds that the user should
// know of is printed on stderr (the refused values too, unless the caller prints them itself).
std::optional<int> OpenOrFail(const std::string& commandName, const fs::path& path, std::unique_ptr<Database>& database,
                              LoadReport& report, UserPrompt& prompt, bool printRefused = true) {
  // Only FileError is caught here; any other exception thrown while opening leaves this function.
  // A nullopt result means the caller goes on, which is why the result is optional rather than a
  // status.
  try {
    if (!OpenDatabaseFile(database, path, prompt, &report, RefusedValues::KeepDefaults)) {
      return kRefused;  // the prompt printed the message
    }
  } catch (const FileError& error) {
    std::cerr << "quillon-cli " << commandName << ": " << error.what() << "\n";
    return kFileError;
  }
  // The notices are printed only after a successful open; a failed open returns above with the
  // message already shown.
  PrintLines(report.FileNotices());
  if (printRefused) PrintLines(report.RefusedLines());
  return std::nullopt;
}

// Unlike OpenOrFail, this catches any std::exception, so every save failure becomes kFileError
// with the exception's text.
int SaveOrFail(const std::string& commandName, Database& database, const fs::path& path) {
  try {
    SaveDatabaseFile(database, path);
  } catch (const std::exception& error) {
    std::cerr << "quillon-cli " << commandName << ": " << error.what() << "\n";
    return kFileError;
  }
  return kSuccess;
}

// Tables the file carries: the tree and "DEVICEINFO" (the clock is never saved).
KT_TABLE* FindFileTable(const Database& database, const std::string& name) {
  // The comparison is by pointer, so a name that resolves to the clock table is reported exactly
  // as an unknown table would be.
  KT_TABLE* table = database.FindTable(name);
  return table == database.clock.get() ? nullptr : table;
}

KT_RECORD* FindRecordOrFail(const Database& database, const std::string& tableName, const std::string& key) {
  KT_TABLE* table = FindFileTable(database, tableName);
  if (!table) {
    std::cerr << "quillon-cli: no table \"" << tableName << "\"\n";
    return nullptr;
  }
  KT_RECORD* record = table->FindRecord(key);
  // A record that holds a sub-table is not a field, so it gets the same "no field" message as a
  // missing key; get and set therefore reach only leaf values.
  if (!record || record->ValueAs<KT_TABLE>()) {
    std::cerr << "quillon-cli: table \"" << tableName << "\" has no field \"" << key << "\"\n";
    return nullptr;
  }
  return record;
}

// Only records that hold sub-tables are printed, and leaf fields are skipped. Each level indents
// by two spaces: RunShow starts at depth 1, so the root's children get 2 spaces and their children
// 4. Hidden tables are still listed, with "(hidden)" as an extra column.
void PrintTree(const KT_TABLE& table, int depth) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_TABLE* child = table.RecordAt(i)->ValueAs<KT_TABLE>();
    if (!child) continue;
    std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' ') << child->GetName() << "\t"
              << child->GetDescription() << (child->IsVisible() ? "" : "\t(hidden)") << "\n";
    PrintTree(*child, depth + 1);
  }
}

// {"name", "description", "visible", "tables": [...]} for a table and the tables under it.
std::string TreeJson(const KT_TABLE& table) {
  // Recurses in record order. Leaf records are ignored, so a table without sub-tables gets
  // "tables": [].
  std::vector<std::string> children;
  for (int i = 0; i < table.RecordCount(); ++i) {
    if (const KT_TABLE* child = table.RecordAt(i)->ValueAs<KT_TABLE>()) children.push_back(TreeJson(*child));
  }
  return JsonObject()
      .Add("name", table.GetName())
      .Add("description", table.GetDescription())
      .Add("visible", table.IsVisible())
      .AddRaw("tables", JsonArray(children))
      .Text();
}

// {"table", "records": [{"key", "code", "table"} or {"key", "code", "text", "stored"}]}
std::string RecordsJson(const KT_TABLE& table) {
  // The key comes from the table's key list, not from the record. A sub-table record carries its
  // description under "table" and has no text or stored member.
  std::vector<std::string> records;
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD& record = *table.RecordAt(i);
    JsonObject object;
    object.Add("key", table.KeyAt(i)).Add("code", record.Code());
    if (record.ValueAs<KT_TABLE>()) {
      object.Add("table", record.Value().GetDescription());
    } else {
      object.Add("text", record.GetDisplayText()).Add("stored", record.GetValue());
    }
    records.push_back(object.Text());
  }
  return JsonObject().Add("table", table.GetName()).AddRaw("records", JsonArray(records)).Text();
}

int RunNew(const Command& self, std::vector<std::string> args) {
  const bool force = TakeFlag(args, "--force");
  if (args.size() != 1) return UsageError(self, "expected one settings file");
  // Made absolute before the messages folder is derived from it, so both the saved file and its
  // folder come from the same full path.
  const fs::path path = fs::absolute(args[0]);
  std::error_code error;
  // With the error_code overload, a path whose existence cannot be determined counts as absent,
  // and the save below then reports any real problem.
  if (fs::exists(path, error) && !force) {
    std::cerr << "quillon-cli new: " << path.string()
              << " already exists; nothing was written (--force writes a fresh database over it)\n";
    return kFileError;
  }
  // Every field starts at its default for the default configuration. With --force, this replaces
  // whatever values the old file held.
  std::unique_ptr<Database> database = AssembleDatabase(path, DefaultConfiguration());
  // The database starts in its own messages folder, so the save neither empties nor fills it: voice
  // files already there stay as they are.
  database->messagesFolder = MessagesFolderOf(path);
  // The save comes first, so a failed save creates no messages folder.
  if (const int status = SaveOrFail(self.name, *database, path); status != kSuccess) return status;
  // Any error from creating the folder is ignored; success is judged by is_directory, so a folder
  // that already exists counts as created.
  fs::create_directories(database->messagesFolder, error);
  if (!fs::is_directory(database->messagesFolder, error)) {
    std::cerr << "quillon-cli new: " << kCannotCreateFolderMessage << database->messagesFolder.string() << "\n";
    return kFileError;
  }
  return kSuccess;
}

int RunShow(const Command& self, std::vector<std::string> args) {
  const bool json = TakeFlag(args, "--json");
  // The size is checked after --json has been taken out: one argument for the whole tree, two for
  // one table's records.
  if (args.empty() || args.size() > 2) return UsageError(self, "expected a settings file and an optional table");
  StderrPrompt prompt;
  std::unique_ptr<Database> database;
  LoadReport report;
  if (const auto failed = OpenOrFail(self.name, args[0], database, report, prompt)) return *failed;
  // In JSON, deviceInfo is given with its full subtree. The text form below prints only
  // deviceInfo's own name line, without any tables under it.
  if (args.size() == 1 && json) {
    std::cout << JsonObject()
                     .AddRaw("tree", TreeJson(*database->root))
                     .AddRaw("deviceInfo", TreeJson(*database->deviceInfo))
                     .Text()
              << "\n";
    return kSuccess;
  }
  if (args.size() == 1) {
    std::cout << database->root->GetName() << "\t" << database->root->GetDescription() << "\n";
    PrintTree(*database->root, 1);
    std::cout << database->deviceInfo->GetName() << "\t" << database->deviceInfo->GetDescription() << "\n";
    return kSuccess;
  }
  // An unknown table is a usage error (kUsage), not refused input.
  const KT_TABLE* table = FindFileTable(*database, args[1]);
  if (!table) {
    std::cerr << "quillon-cli show: no table \"" << args[1] << "\"\n";
    return kUsage;
  }
  if (json) {
    std::cout << RecordsJson(*table) << "\n";
    return kSuccess;
  }
  // Each line has tab-separated columns: key, code, then either the sub-table's description or the
  // display text followed by the stored form.
  for (int i = 0; i < table->RecordCount(); ++i) {
    const KT_RECORD& record = *table->RecordAt(i);
    if (record.ValueAs<KT_TABLE>()) {
      std::cout << table->KeyAt(i) << "\t" << record.Code() << "\t" << record.Value().GetDescription() << "\n";
    } else {
      std::cout << table->KeyAt(i) << "\t" << record.Code() << "\t" << record.GetDisplayText() << "\t"
                << record.GetValue() << "\n";
    }
  }
  return kSuccess;
}

int RunGet(const Command& self, std::vector<std::string> args) {
  const bool json = TakeFlag(args, "--json");
  if (args.size() != 3) return UsageError(self, "expected a settings file, a table and a key");
  StderrPrompt prompt;
  std::unique_ptr<Database> database;
  LoadReport report;
  if (const auto failed = OpenOrFail(self.name, args[0], database, report, prompt)) return *failed;
  // FindRecordOrFail has already printed why the record was not found; all that remains is the
  // exit status.
  const KT_RECORD* record = FindRecordOrFail(*database, args[1], args[2]);
  if (!record) return kUsage;
  if (json) {
    std::cout << JsonObject()
                     .Add("table", args[1])
                     .Add("key", args[2])
                     .Add("text", record->GetDisplayText())
                     .Add("stored", record->GetValue())
                     .Text()
              << "\n";
    return kSuccess;
  }
  // Without --json, only the display text is printed; the stored form appears only in the JSON
  // output.
  std::cout << record->GetDisplayText() << "\n";
  return kSuccess;
}

int RunSet(const Command& self, std::vector<std::string> args) {
  const bool force = TakeFlag(args, "--force");
  if (args.size() != 4) return UsageError(self, "expected a settings file, a table, a key and a text");
  StderrPrompt prompt;
  std::unique_ptr<Database> database;
  LoadReport report;
  // Made absolute once, so the file is opened and saved under the same path.
  const fs::path path = fs::absolute(args[0]);
  if (const auto failed = OpenOrFail(self.name, path, database, report, prompt)) return *failed;
  // Saving would write each refused value as its default: the file's own text would be lost unasked.
  if (!report.refused.empty() && !force) {
    std::cerr << "quillon-cli set: nothing was saved: the file holds values that are refused (--force saves "
                 "them as their defaults)\n";
    return kRefused;
  }
  KT_RECORD* record = FindRecordOrFail(*database, args[1], args[2]);
  if (!record) return kUsage;
  // The device information is the device's: a read from the device fills it.
  if (record->Table() == database->deviceInfo.get()) {
    std::cerr << "quillon-cli set: \"" << database->deviceInfo->GetName() << "\" is filled by the device\n";
    return kUsage;
  }
  // The record reports a refused text through the prompt (stderr) and returns false.
  if (!record->SetValue(args[3])) return kRefused;
  // The whole database is written back, not just the changed field, which is why refused values
  // were checked before anything was changed.
  return SaveOrFail(self.name, *database, path);
}

int RunCheck(const Command& self, std::vector<std::string> args) {
  if (args.size() != 1) return UsageError(self, "expected one settings file");
  StderrPrompt prompt;
  std::unique_ptr<Database> database;
  LoadReport report;
  if (const auto failed = OpenOrFail(self.name, args[0], database, report, prompt)) return *failed;
  // The duplicates and refused values were already printed by OpenOrFail, since printRefused
  // defaults to true. Either kind of finding yields kRefused, and "OK" goes to stdout only when
  // both lists are empty.
  if (!report.duplicates.empty() || !report.refused.empty()) return kRefused;
  std::cout << args[0] << ": OK\n";
  return kSuccess;
}

// Appended to the help text of every command that MakeCommand builds.
const char* const kExitStatuses =
    "Exit status: 0 success, 1 usage, 2 refused input (a value, an unknown configuration),\n"
    "3 file or folder error.\n"
    "Whatever the file holds that should be known goes to stderr: that it was UTF-8 (it is saved in\n"
    "Windows-1251, CR LF), sections and keys written twice (the first one counts), refused values.\n";

Command MakeCommand(std::string name, std::string synopsis, std::string summary, std::string help,
                    int (*run)(const Command&, std::vector<std::string>)) {
  // run starts empty, and the lambda then captures this copy, so the Command it passes to the Run
  // function always has an empty run. The Run functions read only name and synopsis.
  Command command{std::move(name), std::move(synopsis), std::move(summary), std::move(help) + kExitStatuses, {}};
  command.run = [command, run](const std::vector<std::string>& args) { return run(command, args); };
  return command;
}

// Each command is built and its Registration constructed while this file's static objects are
// initialized, before main runs.
const Registration registerNew{
    MakeCommand("new", "new FILE.qcf [--force]", "Write a fresh default database for the selected configuration.",
                "Writes FILE.qcf with every field at its default and creates its messages folder\n"
                "FILE.messages/ beside it. An existing FILE.qcf is refused (exit 3) unless --force is given;\n"
                "then every value is reset, keys the database does not write are kept, and an existing\n"
                "messages folder is left as it is: its voice files are never deleted.\n",
                RunNew)};

const Registration registerShow{MakeCommand(
    "show", "show FILE.qcf [TABLE] [--json]", "Print the tree of tables, or one table's records.",
    "Without TABLE: every table's name and caption, indented by depth, then DEVICEINFO.\n"
    "With TABLE (its name as in the file: \"SYSPARAM\", \"MENU(3)\", \"DEVICEINFO\"): one line per\n"
    "record with its key, code, display text and stored form (what set takes), separated by tabs.\n"
    "Output is UTF-8. --json prints one JSON document instead: {\"tree\", \"deviceInfo\"} of\n"
    "{\"name\", \"description\", \"visible\", \"tables\"}, or for TABLE {\"table\", \"records\": [{\"key\",\n"
    "\"code\", \"text\", \"stored\"}]} (a sub-table's record has \"table\" instead of text and stored).\n",
    RunShow)};

const Registration registerGet{MakeCommand("get", "get FILE.qcf TABLE KEY [--json]", "Print one field's display text.",
                                           "KEY is the key the table lists the field under (\"DTMFLenMs\", "
                                           "\"ActionDTMF[1]\").\n"
                                           "--json prints {\"table\", \"key\", \"text\", \"stored\"}.\n",
                                           RunGet)};

const Registration registerSet{
    MakeCommand("set", "set FILE.qcf TABLE KEY TEXT [--force]", "Store TEXT in one field and save the file.",
                "TEXT is the form the file and the device use: \"1005\" for an action going to menu 05, a time\n"
                "as \"0930\" or \"09:30\", a date as \"ddmm\". An empty TEXT stands for the field's default.\n"
                "A refused TEXT prints the field's message on stderr and leaves the file untouched.\n"
                "A file that already holds a refused value is not saved either (exit 2, every refused field\n"
                "named on stderr) unless --force is given, which saves those fields at their defaults.\n"
                "With a key written twice, the first one (the one read) is changed.\n"
                "DEVICEINFO cannot be set: the device fills it when the settings are read from it.\n",
                RunSet)};

const Registration registerCheck{
    MakeCommand("check", "check FILE.qcf", "Load a settings file and report what is wrong with it.",
                "Prints \"FILE.qcf: OK\" when every value loads and no section or key is written twice;\n"
                "otherwise the unknown-configuration message, or every duplicate and every refused value (its\n"
                "section, key, caption and message) on stderr, with exit status 2. That the file is UTF-8 is\n"
                "reported on stderr but is no fault.\n",
                RunCheck)};

}  // namespace
}  // namespace quillon::cli
