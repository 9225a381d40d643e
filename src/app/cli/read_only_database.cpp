#include "app/cli/read_only_database.h"

#include <iostream>

#include "app/cli/cli_registry.h"
#include "app/cli/stderr_prompt.h"
#include "schema/settings_file.h"

namespace quillon::cli {

std::optional<int> OpenReadOnly(const std::string& commandName, const std::filesystem::path& path,
                                std::unique_ptr<Database>& database) {
  // Reading a file asks nothing. The prompt holds nothing either, so one serves every database opened
  // here, however long each is kept.
  static StderrPrompt prompt;
  try {
    if (!OpenDatabaseFile(database, std::filesystem::absolute(path), prompt)) return kRefused;
  } catch (const LoadError& error) {
    std::cerr << "[" << error.section << "] " << error.what() << "\n";
    return kRefused;
  } catch (const FileError& error) {
    std::cerr << "quillon-cli " << commandName << ": " << error.what() << "\n";
    return kFileError;
  }
  return std::nullopt;
}

}  // namespace quillon::cli
