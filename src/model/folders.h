#pragma once
// Emptying and copying folders (the working folder, the messages folder of a settings file). Neither
// operation follows a symbolic link found inside the folder: a link is removed as a link, never
// entered, and never copied; a link in the target is replaced rather than written through.
// Failures of single entries do not stop the operation; the result tells whether everything worked.

#include <filesystem>
#include <vector>

namespace quillon {

// Deletes every file and every sub-folder (with its contents) inside folder; the folder itself stays.
// What could not be deleted is added to failures when given.
bool EmptyFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>* failures = nullptr);

// Copies every file of source into target, replacing files of the same name, and every sub-folder
// recursively, creating the target and its sub-folders when missing. Special files (pipes, devices) are not
// copied. A target inside the source is not copied into itself. The source files and folders that were
// not copied are added to failures when given.
bool CopyFolder(const std::filesystem::path& source, const std::filesystem::path& target,
                std::vector<std::filesystem::path>* failures = nullptr);

// Whether two paths name the same folder, however each is spelled ("a/b/", "a/./b", a link to it).
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether path is folder itself or lies anywhere below it, after links and "." / ".." are resolved
// (parts that do not exist yet are taken as written).
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace quillon
