/*
 * Reads a whole file, and replaces a file by writing the bytes to a new sibling temporary, copying
 * the old file's permissions onto it, syncing it where fsync exists and renaming it over the
 * target. WriteFileAtomically returns an empty string on success and a user message otherwise. It
 * removes the temporary when the write, the sync or the rename fails.
 */
#include "schema/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define QUILLON_HAVE_FSYNC 1
#endif

namespace quillon {
namespace fs = std::filesystem;
namespace {

// Tries up to 100 random six-hex-digit suffixes, for example "notes.txt.0a1b2c.tmp", and falls
// back to a plain ".tmp" suffix when every candidate already exists.
fs::path TemporarySibling(const fs::path& path) {
  std::random_device random;
  std::uniform_int_distribution<unsigned> digits(0, 0xffffff);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x.tmp", digits(random));
    fs::path candidate = path;
    candidate += suffix;
    std::error_code ignored;
    if (!fs::exists(candidate, ignored)) return candidate;
  }
  fs::path fallback = path;
  return fallback += ".tmp";
}

// Makes the bytes durable before the rename publishes them, so a crash cannot leave an empty file.
bool SyncToDisk(const fs::path& path) {
#ifdef QUILLON_HAVE_FSYNC
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
#else
  (void)path;
  return true;
#endif
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only a hard read error rejects the bytes; an empty file yields an empty string.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string WriteFileAtomically(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = TemporarySibling(path);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "Невозможно записать файл: " + path.string() + " (" + std::strerror(errno) + ")";
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      const std::string reason = std::strerror(errno);
      out.close();
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return "Невозможно записать файл: " + path.string() + " (" + reason + ")";
    }
  }
  std::error_code error;
  // Keep the permissions the user gave the old file.
  if (const fs::file_status old = fs::status(path, error); !error && fs::exists(old)) {
    fs::permissions(temporary, old.permissions(), error);
  }
  error.clear();
  if (!SyncToDisk(temporary)) {
    fs::remove(temporary, error);
    return "Невозможно записать файл: " + path.string();
  }
  // On POSIX the rename replaces an existing target in one step, so a reader sees either the old
  // content or the new, never a partial file.
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "Невозможно записать файл: " + path.string() + " (" + error.message() + ")";
  }
  return {};
}

}  // namespace quillon
