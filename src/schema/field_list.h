#pragma once
// The fields of each table, expanded for one configuration: indexed runs unrolled, menu limits
// resolved. This is what the table builders walk, record by record.

#include <string>
#include <vector>

#include "schema/field_def.h"

namespace quillon::schema {

struct Field {
  std::string key;   // list key in the table
  std::string name;  // the record's own name (the settings-file key)
  std::string code;
  std::string description;
  ValueKind kind = ValueKind::Int;
  long long min = 0;
  long long max = 0;
  std::string defaultText;
  unsigned groups = kNoCombinations;
  Catalogue catalogue = Catalogue::None;
};

Field ExpandField(const FieldDef& def, int menuCount);

std::vector<Field> SysParamFieldList();
std::vector<Field> ExtTableFieldList(int extGroupCount);
std::vector<Field> TimetableFieldList(int menuCount);
std::vector<Field> MenuFieldList(int menuCount);
std::vector<Field> MailboxFieldList();
std::vector<Field> SubstFieldList();
std::vector<Field> DeviceInfoFieldList(int configId);
std::vector<Field> ClockFieldList();

}  // namespace quillon::schema
