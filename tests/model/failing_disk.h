#pragma once
// A disk that fails the way a full or broken one does, for the durable replacement of a file: writes
// stop with ENOSPC once a budget of bytes is spent, and flushing can fail with EIO.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>

#include "model/durable_file.h"

namespace quillon::testing {

class FailingDisk : public DiskCalls {
 public:
  std::size_t writeBudget = std::numeric_limits<std::size_t>::max();
  bool failSync = false;
  int writes = 0;

  long Write(int fd, const char* data, std::size_t size) override {
    ++writes;
    if (writeBudget == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t now = std::min(size, writeBudget);
    writeBudget -= now;
    return DiskCalls::Write(fd, data, now);
  }
  int Sync(int fd) override {
    if (failSync) {
      errno = EIO;
      return -1;
    }
    return DiskCalls::Sync(fd);
  }
};

}  // namespace quillon::testing
