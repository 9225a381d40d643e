/*
 * Turns the constant field rows of each table into Field values for one configuration. Single rows
 * pass through ExpandField, and indexed runs are unrolled by AppendRun into one field per index.
 * Both replace a kLastMenu limit with the last menu number. Tables without menu limits pass a menu
 * count of 0.
 */
#include "schema/field_list.h"

#include <span>

#include "schema/menu_schema.h"
#include "schema/service_tables_schema.h"
#include "schema/sysparam_schema.h"
#include "schema/timetable_schema.h"

namespace quillon::schema {
namespace {

// With 8 menus, a kLastMenu limit becomes 7. Every other limit is returned unchanged.
long long ResolveLimit(long long limit, int menuCount) {
  return limit == kLastMenu ? menuCount - 1LL : limit;
}

std::vector<Field> ExpandAll(std::span<const FieldDef> defs, int menuCount) {
  std::vector<Field> fields;
  fields.reserve(defs.size());
  for (const FieldDef& def : defs) fields.push_back(ExpandField(def, menuCount));
  return fields;
}

// last is a parameter so that a caller can stop before run.last. For index 3 with keyPrefix
// "DayStart[" and codeBase 20, the key and the name are "DayStart[3]" and the code is "23". Run
// fields get no combination groups.
void AppendRun(std::vector<Field>& fields, const FieldRun& run, int last, int menuCount) {
  for (int i = run.first; i <= last; ++i) {
    const std::string index = std::to_string(i);
    Field field;
    field.key = std::string(run.keyPrefix) + index + "]";
    field.name = field.key;
    field.code = std::to_string(run.codeBase + i);
    // Weekday labels take kWeekdayNames[i - 1], so index 1 gives the first name and such a run has
    // to start at 1 or later.
    const std::string label = run.labelIsWeekday ? std::string(kWeekdayNames[static_cast<std::size_t>(i - 1)]) : index;
    field.description = std::string(run.descriptionPrefix) + label + std::string(run.descriptionSuffix);
    field.kind = run.kind;
    field.min = ResolveLimit(run.min, menuCount);
    field.max = ResolveLimit(run.max, menuCount);
    field.defaultText = std::string(run.defaultText);
    field.catalogue = run.catalogue;
    fields.push_back(std::move(field));
  }
}

}  // namespace

Field ExpandField(const FieldDef& def, int menuCount) {
  Field field;
  field.key = std::string(def.key);
  field.name = std::string(def.Name());
  field.code = std::string(def.code);
  field.description = std::string(def.description);
  field.kind = def.kind;
  field.min = ResolveLimit(def.min, menuCount);
  field.max = ResolveLimit(def.max, menuCount);
  field.defaultText = std::string(def.defaultText);
  field.groups = def.groups;
  field.catalogue = def.catalogue;
  return field;
}

std::vector<Field> SysParamFieldList() {
  return ExpandAll(kSysParamFields, 0);
}

std::vector<Field> ExtTableFieldList(int extGroupCount) {
  std::vector<Field> fields;
  // The run ends at index extGroupCount - 1, for example 3 for four groups. A count not above
  // run.first gives no fields.
  AppendRun(fields, kExtGroupRun, extGroupCount - 1, 0);
  return fields;
}

std::vector<Field> TimetableFieldList(int menuCount) {
  std::vector<Field> fields = ExpandAll(kTimetableHeadFields, menuCount);
  for (const FieldRun& run : kTimetableRuns) AppendRun(fields, run, run.last, menuCount);
  return fields;
}

std::vector<Field> MenuFieldList(int menuCount) {
  return ExpandAll(kMenuFields, menuCount);
}
std::vector<Field> MailboxFieldList() {
  return ExpandAll(kMailboxFields, 0);
}
std::vector<Field> SubstFieldList() {
  return ExpandAll(kSubstFields, 0);
}

std::vector<Field> DeviceInfoFieldList(int configId) {
  std::vector<Field> fields = ExpandAll(kDeviceInfoFields, 0);
  for (Field& field : fields) {
    // Only the ConfigID field's default is replaced, with the configuration's number in decimal.
    if (field.key == kConfigIdKey) field.defaultText = std::to_string(configId);
  }
  return fields;
}

std::vector<Field> ClockFieldList() {
  return ExpandAll(kClockFields, 0);
}

}  // namespace quillon::schema
