/*
 * Builds and parses backup file names and finds the per-user backup folder. StampOf and
 * BackupStamp::Text produce the stamp that BackupFileName puts into a name, and
 * ParseBackupFileName reads that same form back. BackupFolder takes its environment through a
 * lookup, and the form without arguments passes one that reads the process environment.
 */
#include "backup/backup_names.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace quillon {

std::string BackupStamp::Text() const {
  char text[32];
  // Zero-padded fields keep the text a fixed width for four-digit years, so string order follows
  // time order.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d", year, month, day, hour, minute, second);
  return text;
}

std::string BackupStamp::DisplayText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", day, month, year, hour, minute, second);
  return text;
}

BackupStamp StampOf(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string BackupFileName(const std::string& serial, const BackupStamp& stamp) {
  return serial + "-" + stamp.Text() + ".qcf";
}

std::optional<BackupName> ParseBackupFileName(const std::string& fileName) {
  // Being static, the pattern is compiled once; the serial may only be digits.
  static const std::regex pattern(R"(^([0-9]+)-([0-9]{4})-([0-9]{2})-([0-9]{2})_([0-9]{2})([0-9]{2})([0-9]{2})\.qcf$)");
  std::smatch match;
  if (!std::regex_match(fileName, match, pattern)) return std::nullopt;
  auto number = [&](int i) { return std::atoi(match[i].str().c_str()); };
  BackupName name{match[1].str(), {number(2), number(3), number(4), number(5), number(6), number(7)}};
  const BackupStamp& s = name.stamp;
  // The pattern checks only the digit counts, so ranges are checked here; a second of 60 passes,
  // and so does day 31 in any month.
  if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour > 23 || s.minute > 59 || s.second > 60) {
    return std::nullopt;
  }
  return name;
}

std::filesystem::path BackupFolder(const EnvironmentLookup& lookup) {
  std::filesystem::path base;
  // An XDG_DATA_HOME that is empty or relative fails is_absolute and falls through to HOME.
  if (auto data = lookup("XDG_DATA_HOME"); data && std::filesystem::path(*data).is_absolute()) {
    base = *data;
  } else if (auto home = lookup("HOME"); home && !home->empty()) {
    base = std::filesystem::path(*home) / ".local" / "share";
  } else {
    // Callers get an empty path when there is no base.
    return {};
  }
  return base / "ORMA" / "Quillon" / "backups";
}

std::filesystem::path BackupFolder() {
  return BackupFolder([](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace quillon
