#include "app/cli/device_run.h"

#include "model/device_configuration.h"
#include "schema/settings_file.h"

namespace quillon::cli {

namespace fs = std::filesystem;

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, DeviceOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& target) -> bool {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--port") {
      if (!value(options.port)) return "--port needs a device path";
    } else if (arg == "--password") {
      if (!value(text)) return "--password needs a value";
      options.password = text;
    } else if (arg == "--on-error") {
      if (!value(options.onError) ||
          (options.onError != "abort" && options.onError != "retry" && options.onError != "skip")) {
        return "--on-error takes abort, retry or skip";
      }
    } else if (arg == "--files") {
      options.files = true;
    } else if (arg == "--replace-files" || arg == "--delete-files") {
      std::string& target = arg == "--replace-files" ? options.replaceFiles : options.deleteFiles;
      if (!value(target) || (target != "always" && target != "never")) return arg + " takes always or never";
    } else if (arg == "--no-backup") {
      options.noBackup = true;
    } else if (arg == "--any-device") {
      options.anyDevice = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--serial") {
      if (!value(options.serial)) return "--serial needs a serial number";
    } else if (arg == "--set-now") {
      options.setNow = true;
    } else if (arg == "--set") {
      if (!value(text)) return "--set needs \"DDMMYY HHMM SS\"";
      options.setTime = text;
    } else if (!arg.empty() && arg[0] == '-') {
      return "unknown option " + arg;
    } else {
      options.positional.push_back(arg);
    }
  }
  return std::nullopt;
}

int UsageError(const std::string& name, const std::string& problem) {
  std::cerr << "quillon-cli " << name << ": " << problem << "\n";
  return kUsage;
}

std::unique_ptr<Database> LoadDatabase(const std::string& name, const fs::path& path, bool mayBeNew, int& status) {
  std::unique_ptr<Database> database;
  status = kSuccess;
  if (!fs::exists(path)) {
    if (!mayBeNew) {
      std::cerr << "quillon-cli " << name << ": " << path.string() << ": no such file\n";
      status = kFileError;
      return nullptr;
    }
    database = AssembleDatabase(path, SelectedConfiguration());
  } else {
    try {
      if (!OpenDatabaseFile(database, path)) status = kRefused;
    } catch (const LoadError& error) {
      std::cerr << "[" << error.section << "] " << error.what() << "\n";
      status = kRefused;
    } catch (const FileError& error) {
      std::cerr << "quillon-cli " << name << ": " << error.what() << "\n";
      status = kFileError;
    }
    if (status != kSuccess) return nullptr;
  }
  if (database->messagesFolder.empty()) database->messagesFolder = MessagesFolderOf(path);
  return database;
}

namespace {

bool Contains(const KT_TABLE& outer, const KT_TABLE* inner) {
  for (int i = 0; i < outer.RecordCount(); ++i) {
    const auto* sub = outer.RecordAt(i)->ValueAs<KT_TABLE>();
    if (sub && (sub == inner || Contains(*sub, inner))) return true;
  }
  return false;
}

}  // namespace

std::optional<std::vector<TransferEntry>> SelectTables(const Database& database,
                                                       const std::vector<std::string>& names) {
  std::vector<TransferEntry> entries;
  const std::vector<KT_TABLE*> leaves = database.LeafTables();
  for (KT_TABLE* leaf : leaves) {
    bool wanted = names.empty();
    for (const std::string& name : names) {
      const KT_TABLE* table = database.FindTable(name);
      if (table && (table == leaf || Contains(*table, leaf))) wanted = true;
    }
    if (wanted) entries.push_back({leaf->GetDescription(), leaf});
  }
  for (const std::string& name : names) {
    if (!database.FindTable(name)) {
      std::cerr << "quillon-cli: no table \"" << name << "\"\n";
      return std::nullopt;
    }
  }
  return entries;
}

void PrintRecords(const KT_TABLE& table) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD& record = *table.RecordAt(i);
    std::cout << record.Name() << " (" << record.Description() << "): " << record.GetDisplayText() << "\n";
  }
}

std::unique_ptr<Database> FileOrUntitledDatabase(const std::string& command, const DeviceOptions& options,
                                                 int& status) {
  if (options.positional.empty()) return AssembleDatabase("noname.qcf", SelectedConfiguration());
  return LoadDatabase(command, options.positional[0], false, status);
}

SettingsTransfer PrepareTransfer(DeviceRun& run, const Database& database, const std::vector<TransferEntry>& entries,
                                 const DeviceOptions& options) {
  SettingsTransfer transfer(run.session);
  transfer.transferList = entries;
  transfer.loadFiles = options.files;
  transfer.messagesFolder = database.messagesFolder;
  for (const TransferEntry& entry : entries) run.report.names.push_back(entry.displayName);
  return transfer;
}

}  // namespace quillon::cli
