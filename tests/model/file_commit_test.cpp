/*
 * Tests CommitFileDurably, which moves a prepared temporary file over a target. Each test starts
 * from a fresh randomly named folder where the target holds "old" and the temporary holds "new".
 * The cases check that a successful swap keeps the target's permission bits. A flush failing
 * through FailingDisk must leave the old content and remove the temporary. A missing temporary
 * must fail with a reason and leave the target alone.
 */
#include "model/file_commit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "failing_disk.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

class FileCommitTest : public ::testing::Test {
 protected:
  fs::path folder;
  fs::path target;
  fs::path temporary;

  void SetUp() override {
    std::random_device random;
    // The random number in the folder name keeps separate runs from sharing or deleting each
    // other's folder.
    folder = fs::temp_directory_path() / ("quillon-commit-" + std::to_string(random()));
    fs::create_directories(folder);
    target = folder / "greet.wav";
    temporary = folder / "greet.wav.~new";
    Write(target, "old");
    Write(temporary, "new");
  }
  void TearDown() override { fs::remove_all(folder); }

  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FileCommitTest, TheNewFileTakesThePlaceAndTheModeOfTheOld) {
  // An unusual mode is set on the old file so that the check after the commit shows the mode was
  // carried over to the new file.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string reason;
  EXPECT_TRUE(CommitFileDurably(temporary, target, &reason)) << reason;
  EXPECT_EQ(Read(target), "new");
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileCommitTest, AFailedFlushKeepsTheOldFile) {
  testing::FailingDisk disk;
  disk.failSync = true;
  std::string reason;
  EXPECT_FALSE(CommitFileDurably(temporary, target, &reason, disk));
  // The reason is the system message for the errno the disk set, here EIO from the failed Sync.
  EXPECT_EQ(reason, std::strerror(EIO));
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(FileCommitTest, AMissingTemporaryChangesNothing) {
  fs::remove(temporary);
  std::string reason;
  EXPECT_FALSE(CommitFileDurably(temporary, target, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(Read(target), "old");
}

}  // namespace
}  // namespace quillon
