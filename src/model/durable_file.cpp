/*
 * Implements durable replacement. A temporary sibling with a ".~saving" suffix is created, written
 * in full, flushed and closed. It is then renamed over the target, and the folder is flushed.
 * Writes and flushes go through DiskCalls so that tests can make them fail; the other system calls
 * are made directly. Every failure before the rename removes the temporary file and reports the
 * path with the system's reason.
 */
#include "model/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/file_commit.h"

namespace quillon {
namespace fs = std::filesystem;
namespace {

// Closes its descriptor on every exit path. Close can also be called early so that its result,
// which may carry a deferred write error, gets checked.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // False (errno set) when closing reports a deferred write error.
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool Fail(const fs::path& path, int errorNumber, std::string* error) {
  if (error) *error = std::string(kCannotSaveFileMessage) + path.string() + ": " + std::strerror(errorNumber);
  return false;
}

bool WriteAll(DiskCalls& calls, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long written = calls.Write(fd, bytes.data(), bytes.size());
    // A write interrupted by a signal is retried. A write of zero bytes would loop forever, so it
    // counts as a full disk and sets errno for the message.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

long DiskCalls::Write(int fd, const char* data, std::size_t size) {
  return static_cast<long>(::write(fd, data, size));
}

int DiskCalls::Sync(int fd) {
  return ::fsync(fd);
}

DiskCalls& RealDiskCalls() {
  static DiskCalls calls;  // stateless: the plain system calls
  return calls;
}

bool ReplaceFileDurably(const fs::path& path, std::string_view bytes, std::string* error, DiskCalls& calls) {
  fs::path temporary = path;
  temporary += ".~saving";
  mode_t mode = 0666;  // narrowed by the umask, as for any new file
  struct stat existing {};
  const bool keepMode = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  // Only the permission bits of an existing regular file are kept; the file type bits are masked
  // off.
  if (keepMode) mode = existing.st_mode & 07777;

  // O_NOFOLLOW refuses a link at the temporary name, so the content is never written through one.
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!file.valid()) return Fail(path, errno, error);
  const auto discard = [&](int errorNumber) {
    file.Close();
    ::unlink(temporary.c_str());
    return Fail(path, errorNumber, error);
  };
  // The mode passed to open is narrowed by the umask, and it is ignored when a temporary file is
  // left over from an earlier save, so the old permissions are set explicitly.
  if (keepMode && ::fchmod(file.get(), mode) != 0) return discard(errno);
  if (!WriteAll(calls, file.get(), bytes)) return discard(errno);
  if (calls.Sync(file.get()) != 0) return discard(errno);
  if (!file.Close()) return discard(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // errno is saved first because unlink may change it.
    const int errorNumber = errno;
    ::unlink(temporary.c_str());
    return Fail(path, errorNumber, error);
  }
  // The rename lives in the folder: until the folder is flushed, a power loss may bring back the old
  // entry or none at all.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Failing here, the target already holds the new content; only its durability is in doubt.
  if (!directory.valid() || calls.Sync(directory.get()) != 0) return Fail(path, errno, error);
  return true;
}

bool CommitFileDurably(const fs::path& temporary, const fs::path& path, std::string* reason, DiskCalls& calls) {
  const auto fail = [&](int errorNumber) {
    ::unlink(temporary.c_str());
    if (reason) *reason = std::strerror(errorNumber);
    return false;
  };
  FileDescriptor file(::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file.valid()) return fail(errno);
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      ::fchmod(file.get(), existing.st_mode & 07777) != 0) {
    return fail(errno);
  }
  if (calls.Sync(file.get()) != 0) return fail(errno);
  if (!file.Close()) return fail(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename has already happened, so the temporary name no longer exists and nothing is
  // unlinked.
  if (!directory.valid() || calls.Sync(directory.get()) != 0) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace quillon
