#pragma once
// The program's working folder: "quillon" under the user's temporary folder, private to the user and
// emptied at every start (leftovers of an earlier run go). The untitled database keeps its voice files
// there until it is saved.

#include <filesystem>

namespace quillon {

// Makes the working folder under temporaryRoot ready and returns it. An existing "quillon" is used
// only when it is a real folder (not a link) that belongs to this user; it is then made private and
// emptied without following any link inside it. When it cannot be used or created, a fresh private
// folder "quillon-XXXXXX" is made under temporaryRoot instead. When even that fails the plain path is
// returned and later file operations report their own failures.
std::filesystem::path PrepareWorkingFolder(const std::filesystem::path& temporaryRoot);

}  // namespace quillon
