#pragma once
// The configuration check: faults that no single field can see, because they lie between fields and
// tables (a digit that leads to a menu nobody configured, a greeting missing from the messages folder,
// a transfer number outside every permitted group). Each finding names its table and field, so that
// a user interface can open the field, and carries its message in Russian.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "schema/database.h"

namespace quillon {

enum class FindingLevel { Error, Warning };

struct Finding {
  FindingLevel level = FindingLevel::Error;
  std::string rule;     // a stable name for scripts and tests: "menu-target-missing"
  std::string table;    // the table's name: "MENU(3)"
  std::string field;    // the key the table lists the field under: "ActionDTMF[1]"
  std::string message;  // Russian, for the user
};

struct CheckOptions {
  // Where the voice files are; empty: the database's messages folder, or the one beside its file.
  std::filesystem::path messagesFolder;
  // The device's free voice memory in bytes, known while a device is connected.
  std::optional<long long> deviceFreeBytes;
};

// Every finding, in the tree order of their tables (then by rule). Never throws for a database that
// AssembleDatabase built, whatever its values.
std::vector<Finding> CheckConfiguration(const Database& database, const CheckOptions& options = {});

std::size_t CountFindings(const std::vector<Finding>& findings, FindingLevel level);

// "ошибка" or "предупреждение".
std::string LevelText(FindingLevel level);

// Bytes of device voice memory a second of speech takes (8000 four-bit samples).
inline constexpr long long kDeviceBytesPerSecond = 4000;

}  // namespace quillon
