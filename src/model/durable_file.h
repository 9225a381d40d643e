#pragma once
// Replacing a file so that neither a failed write nor a power loss right after "saved" can leave a
// half-written or empty file: the new content goes to a temporary file beside the target, is flushed to
// the disk, renamed over the target, and the folder entry is flushed too.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillon {

// The system calls of a replacement that can fail on a bad disk. Tests give their own to play a full
// or failing disk; the program uses RealDiskCalls(). Each returns what the system call returns and
// leaves the reason in errno.
class DiskCalls {
 public:
  virtual ~DiskCalls() = default;
  virtual long Write(int fd, const char* data, std::size_t size);
  virtual int Sync(int fd);
};

DiskCalls& RealDiskCalls();

// Writes bytes into path as described above, keeping the old file's permissions. On failure the
// target is as it was, the temporary file is gone, and error (when given) names the file and the
// system's reason.
bool ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                        DiskCalls& calls = RealDiskCalls());

inline constexpr const char* kCannotSaveFileMessage = "Невозможно сохранить файл ";

}  // namespace quillon
