/*
 * Lists, describes, prunes and names backups in the backup folder. ListBackups turns the parsed
 * file names into entries, sorts them newest first, and then fills in firmware and configuration
 * from each file's DEVICEINFO section. PruneBackups deletes every entry after the first keep in
 * that order. NewBackupPath steps the stamp forward until the name is free. The filesystem calls
 * take error codes rather than throwing.
 */
#include "backup/backup_store.h"

#include <algorithm>
#include <ctime>

#include "model/ini_document.h"
#include "model/text.h"

namespace quillon {
namespace fs = std::filesystem;
namespace {

std::string Unquoted(std::string text) {
  // Only a value quoted with single quotes at both ends loses them; a lone quote of size 1 stays
  // as it is.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  return text;
}

void ReadDeviceInfo(BackupEntry& entry) {
  IniDocument ini;
  if (!ini.LoadFile(entry.path)) return;
  // A serial already taken from the file name wins over the one inside the file.
  if (entry.serial.empty()) entry.serial = Cp1251ToUtf8(ini.ReadString("DEVICEINFO", "SerialNum", ""));
  entry.firmware = Cp1251ToUtf8(Unquoted(ini.ReadString("DEVICEINFO", "SoftVer", "")));
  entry.configId = Cp1251ToUtf8(ini.ReadString("DEVICEINFO", "ConfigID", ""));
}

BackupStamp NextSecond(const BackupStamp& stamp) {
  std::tm t{};
  t.tm_year = stamp.year - 1900;
  t.tm_mon = stamp.month - 1;
  t.tm_mday = stamp.day;
  t.tm_hour = stamp.hour;
  t.tm_min = stamp.minute;
  // mktime normalises a tm_sec of 60 by carrying into minutes, hours and days; tm_isdst of -1 lets
  // it work out daylight saving itself.
  t.tm_sec = stamp.second + 1;
  t.tm_isdst = -1;
  return StampOf(std::mktime(&t));
}

}  // namespace

std::vector<BackupEntry> ListBackups(const fs::path& folder, const std::string& serial) {
  std::vector<BackupEntry> entries;
  std::error_code error;
  // A missing folder sets error in the constructor, so the list stays empty; an error while
  // iterating ends the loop with what was gathered so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const auto name = ParseBackupFileName(it->path().filename().string());
    if (!name || (!serial.empty() && name->serial != serial)) continue;
    entries.push_back({it->path(), name->serial, name->stamp, {}, {}});
  }
  std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
    // Equal stamps are ordered by serial, so the order does not depend on how the directory is
    // listed.
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.serial < b.serial;
  });
  for (BackupEntry& entry : entries) ReadDeviceInfo(entry);
  return entries;
}

BackupEntry DescribeBackup(const fs::path& path) {
  BackupEntry entry;
  entry.path = path;
  ReadDeviceInfo(entry);
  if (entry.serial.empty()) {
    if (const auto name = ParseBackupFileName(path.filename().string())) entry.serial = name->serial;
  }
  if (const auto name = ParseBackupFileName(path.filename().string())) entry.stamp = name->stamp;
  return entry;
}

std::vector<fs::path> PruneBackups(const fs::path& folder, const std::string& serial, std::size_t keep) {
  std::vector<fs::path> removed;
  // An empty serial would make ListBackups return every device's backups, so nothing is pruned.
  if (serial.empty()) return removed;
  const std::vector<BackupEntry> entries = ListBackups(folder, serial);
  for (std::size_t i = keep; i < entries.size(); ++i) {
    std::error_code error;
    // A file that cannot be removed keeps its messages folder and is left out of the result.
    if (!fs::remove(entries[i].path, error)) continue;
    fs::path messages = entries[i].path;
    messages.replace_extension(".messages");
    fs::remove_all(messages, error);
    removed.push_back(entries[i].path);
  }
  return removed;
}

fs::path NewBackupPath(const fs::path& folder, const std::string& serial, BackupStamp stamp) {
  fs::path path = folder / BackupFileName(serial, stamp);
  std::error_code error;
  // This makes at most 3600 one-second steps; an error from exists ends the search with the
  // current path.
  for (int tries = 0; fs::exists(path, error) && tries < 3600; ++tries) {
    stamp = NextSecond(stamp);
    path = folder / BackupFileName(serial, stamp);
  }
  return path;
}

}  // namespace quillon
