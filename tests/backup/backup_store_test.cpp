// Backup names, the backup folder, listing and pruning.

#include "backup/backup_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../devicelink/temp_folder.h"
#include "backup/backup_names.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Names take the form serial-YYYY-MM-DD_HHMMSS.qcf with zero padding, and parsing returns the same
// serial and stamp.
TEST(BackupNames, NameCarriesSerialAndTimeAndReadsBack) {
  const BackupStamp stamp{2026, 3, 5, 7, 8, 9};
  EXPECT_EQ(BackupFileName("123456", stamp), "123456-2026-03-05_070809.qcf");
  const auto name = ParseBackupFileName("123456-2026-03-05_070809.qcf");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->serial, "123456");
  EXPECT_EQ(name->stamp, stamp);
  // The display text puts the day first, then the month and the year.
  EXPECT_EQ(stamp.DisplayText(), "05.03.2026 07:08:09");
}

TEST(BackupNames, OtherNamesAreNotBackups) {
  // These are rejected: no serial, a suffix after .qcf, a non-digit serial, month 13, hour 25 and
  // an upper-case extension.
  for (const char* name :
       {"office.qcf", "12-2026-03-05_070809.qcf.tmp", "-2026-03-05_070809.qcf", "12-2026-13-05_070809.qcf",
        "12-2026-03-05_250809.qcf", "ab-2026-03-05_070809.qcf", "12-2026-03-05_070809.QCF"}) {
    EXPECT_FALSE(ParseBackupFileName(name)) << name;
  }
}

TEST(BackupNames, FolderFollowsXdgDataHomeThenHome) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::string folder;
  };
  // XDG_DATA_HOME counts only when it is set, non-empty and absolute. Otherwise HOME/.local/share
  // is used, and with neither the result is an empty path.
  const std::vector<Case> cases = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/ORMA/Quillon/backups"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/ORMA/Quillon/backups"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/ORMA/Quillon/backups"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/ORMA/Quillon/backups"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // An unset name gives nullopt, which is distinct from a set but empty value.
    const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(BackupFolder(lookup).string(), c.folder);
  }
}

class BackupFolderTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // Writes a minimal settings file, named as a backup of the serial on the given day, holding that
  // serial and the quoted firmware.
  std::string Make(const std::string& serial, int day, const std::string& firmware = "1.02.03") {
    const std::string name = BackupFileName(serial, {2026, 1, day, 10, 0, 0});
    return folder.Write(name, "[DEVICEINFO]\r\nSerialNum=" + serial + "\r\nSoftVer='" + firmware + "'\r\n");
  }
};

TEST_F(BackupFolderTest, ListsNewestFirstWithFirmwareAndSkipsOtherFiles) {
  Make("7", 2, "1.00.01");
  Make("7", 3, "1.00.02");
  Make("8", 1);
  folder.Write("notes.qcf", "x");
  // A folder whose name parses as a backup is not listed.
  folder.Write("7-2026-01-09_100000.qcf/inner", "a folder named like a backup");
  const auto all = ListBackups(folder.Path());
  ASSERT_EQ(all.size(), 3u);
  // Backups are sorted newest first across serials, and the serial filter keeps that order.
  EXPECT_EQ(all[0].stamp.day, 3);
  EXPECT_EQ(all[0].firmware, "1.00.02");
  EXPECT_EQ(all[2].serial, "8");
  const auto seven = ListBackups(folder.Path(), "7");
  ASSERT_EQ(seven.size(), 2u);
  EXPECT_EQ(seven[1].firmware, "1.00.01");
  EXPECT_TRUE(ListBackups(folder.Path() / "missing").empty());
}

TEST_F(BackupFolderTest, ASettingsFileTellsItsDevice) {
  const std::string path = folder.Write("copied.qcf", "[DEVICEINFO]\r\nSerialNum=42\r\nSoftVer='2.14.03'\r\n");
  // The serial and firmware come from the file's contents rather than its name, and the quotes
  // around the firmware are dropped.
  const BackupEntry entry = DescribeBackup(path);
  EXPECT_EQ(entry.serial, "42");
  EXPECT_EQ(entry.firmware, "2.14.03");
  EXPECT_EQ(DescribeBackup(Make("7", 4)).serial, "7");
  // An empty file gives an empty serial.
  EXPECT_EQ(DescribeBackup(folder.Write("empty.qcf", "")).serial, "");
}

TEST_F(BackupFolderTest, PruneKeepsTheNewestOfOneSerialOnly) {
  for (int day = 1; day <= 21; ++day) Make("7", day);
  // A .messages folder belongs to the backup with the same stem and is removed along with it.
  fs::create_directories(folder.Path() / "7-2026-01-01_100000.messages");
  Make("8", 1);
  // With 21 backups of serial 7, only the oldest is removed.
  const auto removed = PruneBackups(folder.Path(), "7");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].filename(), "7-2026-01-01_100000.qcf");
  EXPECT_FALSE(fs::exists(folder.Path() / "7-2026-01-01_100000.messages"));
  EXPECT_EQ(ListBackups(folder.Path(), "7").size(), kBackupsKept);
  EXPECT_EQ(ListBackups(folder.Path(), "8").size(), 1u);
  // A second prune at the limit removes nothing.
  EXPECT_TRUE(PruneBackups(folder.Path(), "7").empty());
}

TEST_F(BackupFolderTest, ANewBackupNeverTakesAnExistingName) {
  const BackupStamp stamp{2026, 12, 31, 23, 59, 59};
  folder.Write(BackupFileName("7", stamp), "earlier");
  // That name is already taken, so the stamp moves on one second, which here crosses into the next
  // year.
  const fs::path path = NewBackupPath(folder.Path(), "7", stamp);
  EXPECT_EQ(path.filename(), "7-2027-01-01_000000.qcf");
  EXPECT_EQ(TempFolder::Read(folder / BackupFileName("7", stamp)), "earlier");
}

}  // namespace
}  // namespace quillon
