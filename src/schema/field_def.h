#pragma once
// The shape of one field of a table, as plain constant data. The builders turn these rows into model
// values and records; keeping the rows apart from the builders keeps every key, code, limit and default
// readable in one place and checkable by tests without a database.

#include <cstdint>
#include <string_view>

namespace quillon::schema {

enum class ValueKind : std::uint8_t { Code, CodeRange, Str, Int, Time, DateNoYear, Date, Action, File };

// Special-combination groups a digit string accepts (a bit each, in the order of KT_SPEC's switches).
enum CombinationGroup : unsigned {
  kNoCombinations = 0,
  kStarPound = 1u << 0,
  kDialControl = 1u << 1,
  kPutNumber = 1u << 2,
  kPutLast = 1u << 3,
  kDigitPrefixes = 1u << 4,
};

// The four action catalogues; an action value binds to one by its two switches.
enum class Catalogue : std::uint8_t {
  None = 0,
  WithDefaultWithUser = 1,  // default "ACTION_DEFAULT"
  NoDefaultWithUser = 2,    // default "ACTION_IGNORE"
  WithDefaultNoUser = 3,    // default "ACTION_DEFAULT"
  NoDefaultNoUser = 4,      // default "ACTION_IGNORE"
};

// An Int limit given as this value stands for "last menu number" (MenuCount - 1) of the configuration.
inline constexpr long long kLastMenu = -0x7fff'ffff'ffffLL;

struct FieldDef {
  std::string_view key;          // list key in the table; also the record's own name unless recordName is set
  std::string_view code;         // field number
  std::string_view description;  // caption shown next to the field
  ValueKind kind = ValueKind::Int;
  long long min = 0;             // Code/Str: minimum length; Int: minimum
  long long max = 0;             // Code/Str: maximum length; Int: maximum (or kLastMenu)
  std::string_view defaultText;  // stored form; Int: decimal
  unsigned groups = kNoCombinations;
  Catalogue catalogue = Catalogue::None;
  std::string_view recordName = {};  // the record's own name when it differs from its list key

  constexpr std::string_view Name() const { return recordName.empty() ? key : recordName; }
};

// A run of indexed fields: key = keyPrefix + index + "]", code = codeBase + index,
// description = descriptionPrefix + index (or + the index's label) + descriptionSuffix.
struct FieldRun {
  std::string_view keyPrefix;  // "DayStart["
  int first = 0;
  int last = 0;  // inclusive
  int codeBase = 0;
  std::string_view descriptionPrefix;
  std::string_view descriptionSuffix;
  ValueKind kind = ValueKind::Int;
  long long min = 0;
  long long max = 0;
  std::string_view defaultText;
  bool labelIsWeekday = false;  // description takes the weekday name instead of the number
  Catalogue catalogue = Catalogue::None;
};

}  // namespace quillon::schema
