#include "shell/working_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "model/folders.h"

namespace quillon {
namespace {

constexpr mode_t kPrivateFolder = 0700;

// A folder of our own that nobody else can change under us: not a link, a directory, owned by us.
bool IsOwnFolder(const std::filesystem::path& folder) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace

std::filesystem::path PrepareWorkingFolder(const std::filesystem::path& temporaryRoot) {
  const std::filesystem::path folder = temporaryRoot / "quillon";
  if (::mkdir(folder.c_str(), kPrivateFolder) == 0 || IsOwnFolder(folder)) {
    if (IsOwnFolder(folder) && ::chmod(folder.c_str(), kPrivateFolder) == 0) {
      EmptyFolder(folder);
      return folder;
    }
  }
  std::string pattern = (temporaryRoot / "quillon-XXXXXX").string();
  if (::mkdtemp(pattern.data())) return pattern;
  return folder;
}

}  // namespace quillon
