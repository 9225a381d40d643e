#include "model/folders.h"

namespace quillon {
namespace fs = std::filesystem;
namespace {

struct Entry {
  fs::path path;
  fs::file_type type;
};

// The entries of a folder as they are now, links not followed; taken before anything is changed.
std::vector<Entry> ListEntries(const fs::path& folder, bool& ok) {
  std::vector<Entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    const fs::file_status status = it->symlink_status(statusError);
    entries.push_back({it->path(), statusError ? fs::file_type::unknown : status.type()});
  }
  if (error) ok = false;
  return entries;
}

bool SamePlace(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::weakly_canonical(a, error) == b && !error;
}

// Makes room for a real folder or file at path: a link there is removed, never written through.
fs::file_type PrepareTarget(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (fs::is_symlink(status)) {
    fs::remove(path, error);
    return fs::file_type::not_found;
  }
  return status.type();
}

void Note(std::vector<fs::path>* failures, const fs::path& path) {
  if (failures) failures->push_back(path);
}

bool CopyInto(const fs::path& source, const fs::path& target, const fs::path& canonicalTarget,
              std::vector<fs::path>* failures) {
  bool ok = true;
  const std::vector<Entry> entries = ListEntries(source, ok);
  if (!ok) Note(failures, source);
  for (const Entry& entry : entries) {
    const fs::path destination = target / entry.path.filename();
    std::error_code error;
    if (entry.type == fs::file_type::directory) {
      if (SamePlace(entry.path, canonicalTarget)) continue;  // the target itself lives in the source
      const fs::file_type existing = PrepareTarget(destination);
      if (existing != fs::file_type::directory) fs::create_directory(destination, error);
      if (error) {
        Note(failures, entry.path);
        ok = false;
        continue;
      }
      ok = CopyInto(entry.path, destination, canonicalTarget, failures) && ok;
    } else if (entry.type == fs::file_type::regular) {
      if (PrepareTarget(destination) != fs::file_type::directory) {
        fs::copy_file(entry.path, destination, fs::copy_options::overwrite_existing, error);
        if (!error) continue;
      }
      Note(failures, entry.path);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool EmptyFolder(const fs::path& folder, std::vector<fs::path>* failures) {
  bool ok = true;
  const std::vector<Entry> entries = ListEntries(folder, ok);
  if (!ok) Note(failures, folder);
  for (const Entry& entry : entries) {
    std::error_code error;
    if (entry.type == fs::file_type::directory && !EmptyFolder(entry.path, failures)) {
      ok = false;
      continue;  // the folder keeps what could not be deleted, so it stays too
    }
    fs::remove(entry.path, error);  // a link goes as a link; its target is untouched
    if (error) {
      Note(failures, entry.path);
      ok = false;
    }
  }
  return ok;
}

bool CopyFolder(const fs::path& source, const fs::path& target, std::vector<fs::path>* failures) {
  std::error_code error;
  fs::create_directories(target, error);
  const fs::path canonicalTarget = fs::weakly_canonical(target, error);
  if (error) {
    Note(failures, source);
    return false;
  }
  if (SamePlace(source, canonicalTarget)) return true;  // copying a folder onto itself changes nothing
  return CopyInto(source, target, canonicalTarget, failures);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error) && !error) return true;
  // Folders that do not exist yet: compared by their spelling made plain.
  const auto plain = [](const fs::path& path) {
    std::error_code ignored;
    fs::path result = fs::weakly_canonical(fs::absolute(path, ignored), ignored).lexically_normal();
    if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
    return result;
  };
  return plain(a) == plain(b);
}

bool IsInsideFolder(const fs::path& path, const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  const fs::path place = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) return false;
  fs::path base = fs::weakly_canonical(fs::absolute(folder, error), error);
  if (error) return false;
  if (base.has_filename()) base /= "";  // compare whole names: "/tmp/quillon2" is not in "/tmp/quillon"
  const std::string placeText = (place / "").string();
  return placeText.starts_with(base.string());
}

}  // namespace quillon
