/*
 * Builds, once in the constructor, the routing view of a database: the menu and timetable tables,
 * one CallEntry per line and mode, the links out of every menu, which menus differ from a second
 * assembled database, and which menus any entry reaches. The free helpers decode stored actions:
 * SplitAction splits off the two-digit code, MenuNumberOf reads a two-digit menu number and
 * DialMenuJumps finds menu jumps inside dial strings. Menus are addressed by their position in the
 * menus list, so numbers outside 0..MenuCount()-1 name no menu.
 */
#include "schema/call_routes.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace quillon {
namespace {

// Keeps only the records whose value is a table, in record order; a null list gives none.
std::vector<KT_TABLE*> SubTables(const KT_TABLE* list) {
  std::vector<KT_TABLE*> tables;
  if (!list) return tables;
  for (int i = 0; i < list->RecordCount(); ++i) {
    if (KT_TABLE* table = list->RecordAt(i)->ValueAs<KT_TABLE>()) tables.push_back(table);
  }
  return tables;
}

// 0 when the field is absent, so a missing menu field points at menu 0.
long long IntField(const KT_TABLE& table, std::string_view field) {
  const KT_RECORD* record = table.FindRecord(field);
  return record ? record->GetInt() : 0;
}

// False for an empty text.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Holiday indices 0..9.
constexpr int kHolidayCount = 10;

}  // namespace

const std::vector<MenuEventField>& MenuEventFields() {
  static const std::vector<MenuEventField> fields{
      {"ActionTO", "таймаут"}, {"ActionDTMF[1]", "1"}, {"ActionDTMF[2]", "2"}, {"ActionDTMF[3]", "3"},
      {"ActionDTMF[4]", "4"},  {"ActionDTMF[5]", "5"}, {"ActionDTMF[6]", "6"}, {"ActionDTMF[7]", "7"},
      {"ActionDTMF[8]", "8"},  {"ActionDTMF[9]", "9"}, {"ActionDTMF[0]", "0"}, {"ActionSTAR", "*"},
      {"ActionPOUND", "#"},    {"ActionFAX", "факс"},
  };
  return fields;
}

const std::vector<FallbackField>& FallbackFields() {
  static const std::vector<FallbackField> fields{
      {"MenuBadInput", "ошибка ввода"},   {"MenuDialError", "ошибка набора"},
      {"MenuBusy", "абонент занят"},      {"MenuBusyMB", "абонент с ящиком занят"},
      {"MenuNA", "абонент не отвечает"},  {"MenuNAMB", "абонент с ящиком не отвечает"},
      {"MenuOperBusy", "оператор занят"}, {"MenuOperNA", "оператор не отвечает"},
  };
  return fields;
}

StoredAction SplitAction(const std::string& stored) {
  // Shorter than two characters: the whole value is the code and the argument is empty, so "" or
  // "1" match no action code.
  if (stored.size() < 2) return {stored, {}};
  return {stored.substr(0, 2), stored.substr(2)};
}

int MenuNumberOf(const std::string& argument) {
  // Exactly two digits: "05" gives 5, while "5", "105" and "" give -1.
  if (argument.size() != 2 || !AllDigits(argument)) return -1;
  return (argument[0] - '0') * 10 + (argument[1] - '0');
}

std::vector<int> DialMenuJumps(const std::string& dial) {
  // Combinations are read from the left, each "*" starting one, as the device does; only "*94XX" jumps.
  std::vector<int> jumps;
  std::size_t i = 0;
  while (i < dial.size()) {
    if (dial[i] != '*') {
      ++i;
      continue;
    }
    // A jump needs "*94" and two more digits. In "*9412*1" the first star reads 12 and moves to
    // index 5, the star there takes "*1" and the loop ends, giving {12}; in "**9405" the second
    // star belongs to "**", so no jump is found.
    if (dial.compare(i, 3, "*94") == 0 && i + 5 <= dial.size() && AllDigits(std::string_view(dial).substr(i + 3, 2))) {
      jumps.push_back(MenuNumberOf(dial.substr(i + 3, 2)));
      i += 5;
    } else {
      i += 2;  // "**", "*1", "*6" ...: the character after the star belongs to the combination
    }
  }
  return jumps;
}

std::string FieldValue(const KT_TABLE& table, std::string_view field) {
  const KT_RECORD* record = table.FindRecord(field);
  return record ? record->GetValue() : std::string();
}

bool IsNoNumber(const std::string& value) {
  return value.empty() || value == "-";
}

// pristine_ is a second database assembled from the same file and configuration, kept as the
// reference for FirstChangedField and DefaultValue.
CallRoutes::CallRoutes(const Database& database)
    : database_(database), pristine_(AssembleDatabase(database.currentFile, database.configuration)) {
  menus_ = SubTables(database.menus);
  const std::vector<KT_TABLE*> timetables = SubTables(database.timetables);
  // Without system parameters, or unless SeparateTimetables is exactly 1, only the first timetable
  // is used.
  separate_ = database.sysParam && IntField(*database.sysParam, "SeparateTimetables") == 1;
  if (separate_) {
    usedTimetables_ = timetables;
  } else if (!timetables.empty()) {
    usedTimetables_.push_back(timetables.front());
  }

  for (KT_TABLE* timetable : usedTimetables_) {
    // Each entry reads its first menu once, here; an absent menu field gives menu 0.
    const auto add = [&](std::string mode, std::string menuField, std::string operatorField) {
      const int menu = static_cast<int>(IntField(*timetable, menuField));
      entries_.push_back({timetable, std::move(mode), std::move(menuField), std::move(operatorField), menu});
    };
    add("день", "DayMenu", "DayOperNum");
    add("ночь", "NightMenu", "NightOperNum");
    add("выходной", "DayOffMenu", "DayOffOperNum");
    // Holidays are added only where UseHoliday[h] is 1, and all of them share the day-off operator
    // field.
    for (int h = 0; h < kHolidayCount; ++h) {
      const std::string index = "[" + std::to_string(h) + "]";
      if (IntField(*timetable, "UseHoliday" + index) != 1) continue;
      add("праздник " + std::to_string(h), "HolidayMenu" + index, "DayOffOperNum");
    }
  }

  // links_ and configured_ are indexed by menu number, so Links and MenuConfigured are valid only
  // for 0..MenuCount()-1.
  links_.resize(menus_.size());
  configured_.resize(menus_.size());
  for (int j = 0; j < MenuCount(); ++j) {
    const KT_TABLE& menu = *menus_[static_cast<std::size_t>(j)];
    configured_[static_cast<std::size_t>(j)] = IsConfigured(menu);
    std::vector<MenuLink>& links = links_[static_cast<std::size_t>(j)];
    for (const MenuEventField& event : MenuEventFields()) {
      const StoredAction stored = SplitAction(FieldValue(menu, event.field));
      // Only go-to-menu actions and the *94XX jumps of dial strings become action links; their
      // targets may be -1 or out of range.
      if (stored.code == action::kToMenu) {
        links.push_back({j, MenuNumberOf(stored.argument), std::string(event.field), std::string(event.key), false});
      } else if (stored.code == action::kDial) {
        for (int target : DialMenuJumps(stored.argument)) {
          links.push_back({j, target, std::string(event.field), std::string(event.key), false});
        }
      }
    }
    for (const FallbackField& fallback : FallbackFields()) {
      // All eight fallback links are stored for every menu, even when the field is absent and so
      // reads 0.
      links.push_back({j, static_cast<int>(IntField(menu, fallback.field)), std::string(fallback.field), {}, true});
    }
  }

  reachable_.assign(menus_.size(), false);
  // A menu counts as reachable when a breadth-first walk from any entry's first menu, over action
  // and fallback links, meets it.
  for (const CallEntry& entry : entries_) {
    const std::vector<bool> from = ReachableFrom(entry.menu);
    for (std::size_t j = 0; j < from.size(); ++j) reachable_[j] = reachable_[j] || from[j];
  }
}

KT_TABLE* CallRoutes::Menu(int number) const {
  if (number < 0 || number >= MenuCount()) return nullptr;
  return menus_[static_cast<std::size_t>(number)];
}

std::vector<bool> CallRoutes::ReachableFrom(int menu) const {
  std::vector<bool> seen(menus_.size(), false);
  // An entry menu outside the range reaches nothing, not even itself.
  if (!Menu(menu)) return seen;
  std::deque<int> queue{menu};
  seen[static_cast<std::size_t>(menu)] = true;
  while (!queue.empty()) {
    const int current = queue.front();
    queue.pop_front();
    for (const MenuLink& link : Links(current)) {
      // Targets that name no menu are skipped, and seen queues each menu once, so cycles end.
      if (!Menu(link.to) || seen[static_cast<std::size_t>(link.to)]) continue;
      seen[static_cast<std::size_t>(link.to)] = true;
      queue.push_back(link.to);
    }
  }
  return seen;
}

bool CallRoutes::AnyMenuConfigured() const {
  return std::find(configured_.begin(), configured_.end(), true) != configured_.end();
}

std::string CallRoutes::FirstChangedField(const KT_TABLE& table) const {
  // Records are compared by position with the same-named table of pristine_; sub-table records are
  // skipped. When that table is missing or shorter, the first plain record counts as changed.
  const KT_TABLE* fresh = pristine_->FindTable(table.GetName());
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD* record = table.RecordAt(i);
    if (record->ValueAs<KT_TABLE>()) continue;
    const KT_RECORD* freshRecord = fresh ? fresh->RecordAt(i) : nullptr;
    if (!freshRecord || freshRecord->GetValue() != record->GetValue()) return table.KeyAt(i);
  }
  return {};
}

// True when at least one plain field differs; a table with no plain records is never configured.
bool CallRoutes::IsConfigured(const KT_TABLE& table) const {
  return !FirstChangedField(table).empty();
}

std::string CallRoutes::DefaultValue(const KT_TABLE& table, std::string_view field) const {
  // Empty when the reference database lacks the table or the field.
  const KT_TABLE* fresh = pristine_->FindTable(table.GetName());
  return fresh ? FieldValue(*fresh, field) : std::string();
}

}  // namespace quillon
