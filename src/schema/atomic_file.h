#pragma once
// Whole-file reads and writes of the settings file. A write never leaves a damaged or empty file behind:
// the new content goes to a temporary file in the same folder, which replaces the old file only once it
// is complete.

#include <filesystem>
#include <optional>
#include <string>

namespace quillon {

// The file's bytes; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file's content with bytes. Returns an error text (empty on success); on failure the old
// file, if any, is unchanged and no temporary file is left.
std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace quillon
