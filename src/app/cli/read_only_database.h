#pragma once
// Opening a settings file for a subcommand that only reads it (lint, flow): the file's messages go to
// stderr and the exit status says why it could not be opened.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "schema/database.h"

namespace quillon::cli {

// The opened database, or the exit status after the reason was printed on stderr.
std::optional<int> OpenReadOnly(const std::string& commandName, const std::filesystem::path& path,
                                std::unique_ptr<Database>& database);

}  // namespace quillon::cli
