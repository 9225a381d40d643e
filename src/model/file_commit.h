#pragma once
// Putting a file that was written in full under a temporary name in place of the file it replaces, with
// the same care as ReplaceFileDurably.

#include <filesystem>
#include <string>

#include "model/durable_file.h"

namespace quillon {

// Flushes temporary (a sibling of path) to the disk, renames it over path (keeping the old file's
// permissions) and flushes the folder. On failure reason (when given) holds the system's reason, and
// path is as it was with temporary gone; only when the folder could not be flushed has the rename
// already happened.
bool CommitFileDurably(const std::filesystem::path& temporary, const std::filesystem::path& path,
                       std::string* reason = nullptr, DiskCalls& calls = RealDiskCalls());

}  // namespace quillon
