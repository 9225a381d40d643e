#pragma once
// Where calls go: the menus each line answers with by day, by night, on days off and on holidays, the
// menus each menu can pass a call on to, and which menus a caller can reach at all. The configuration
// check and the call-flow picture both read the database through this one view.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "schema/database.h"

namespace quillon {

// One event of a voice menu: the record that holds its action and how the key is shown.
struct MenuEventField {
  std::string_view field;  // "ActionDTMF[1]"
  std::string_view key;    // "1", "*", "таймаут"
};
// Time-out, the digits 1 .. 9 and 0, "*", "#" and the fax tone, in the order a caller meets them.
const std::vector<MenuEventField>& MenuEventFields();

// Fallback menus of a voice menu: where the device sends a call whose input, dialling or transfer fails.
struct FallbackField {
  std::string_view field;  // "MenuBusy"
  std::string_view name;   // "абонент занят"
};
const std::vector<FallbackField>& FallbackFields();

// A stored action split into its two-digit code and its argument ("1005" -> "10", "05").
struct StoredAction {
  std::string code;
  std::string argument;
};
StoredAction SplitAction(const std::string& stored);

// Action codes the routes and the check look at.
namespace action {
inline constexpr std::string_view kHangUp = "01";
inline constexpr std::string_view kIgnore = "02";
inline constexpr std::string_view kBadInput = "03";
inline constexpr std::string_view kOperator = "04";
inline constexpr std::string_view kToMenu = "10";
inline constexpr std::string_view kRepeat = "11";
inline constexpr std::string_view kBack = "12";
inline constexpr std::string_view kTop = "13";
inline constexpr std::string_view kTransferCaller = "20";
inline constexpr std::string_view kTransferFixed = "21";
inline constexpr std::string_view kTransferRepeat = "22";
inline constexpr std::string_view kMessageCaller = "30";
inline constexpr std::string_view kMessageFixed = "31";
inline constexpr std::string_view kMessageLast = "32";
inline constexpr std::string_view kReadCaller = "40";
inline constexpr std::string_view kReadFixed = "41";
inline constexpr std::string_view kDial = "50";
}  // namespace action

// The menu number an argument of "go to menu" names; -1 when it is not two digits.
int MenuNumberOf(const std::string& argument);
// Menu numbers of the "go to menu XX" combinations ("*94XX") of a dial string, in order.
std::vector<int> DialMenuJumps(const std::string& dial);

// How a line answers in one mode.
struct CallEntry {
  KT_TABLE* timetable = nullptr;
  std::string mode;           // "день", "ночь", "выходной", "праздник 3"
  std::string menuField;      // "DayMenu", "HolidayMenu[3]"
  std::string operatorField;  // the operator number of that period: "DayOperNum" ...
  int menu = 0;
};

// A way from one menu to another.
struct MenuLink {
  int from = 0;
  int to = -1;            // -1 or out of range: a target no menu has
  std::string field;      // the record that holds it
  std::string key;        // how the event is shown ("1", "таймаут"); empty for a fallback
  bool fallback = false;  // one of the fallback menus rather than an action
};

class CallRoutes {
 public:
  explicit CallRoutes(const Database& database);

  const Database& database() const { return database_; }
  int MenuCount() const { return static_cast<int>(menus_.size()); }
  KT_TABLE* Menu(int number) const;  // nothing outside 0 .. MenuCount()-1
  // The timetables the device follows: only the first while one timetable serves every line.
  const std::vector<KT_TABLE*>& UsedTimetables() const { return usedTimetables_; }
  bool SeparateTimetables() const { return separate_; }
  const std::vector<CallEntry>& Entries() const { return entries_; }
  const std::vector<MenuLink>& Links(int menu) const { return links_[static_cast<std::size_t>(menu)]; }

  // A table none of whose fields differs from a fresh database's.
  bool IsConfigured(const KT_TABLE& table) const;
  bool MenuConfigured(int menu) const { return configured_[static_cast<std::size_t>(menu)]; }
  bool AnyMenuConfigured() const;
  // The first field of table whose value differs from a fresh database's; empty when none does.
  std::string FirstChangedField(const KT_TABLE& table) const;
  // Reachable from any entry of a used timetable.
  bool MenuReachable(int menu) const { return reachable_[static_cast<std::size_t>(menu)]; }
  // The menus a call can pass through from the given first menu.
  std::vector<bool> ReachableFrom(int menu) const;
  // The value a fresh database holds in this field of this table.
  std::string DefaultValue(const KT_TABLE& table, std::string_view field) const;

 private:
  const Database& database_;
  std::unique_ptr<Database> pristine_;
  std::vector<KT_TABLE*> menus_;
  std::vector<KT_TABLE*> usedTimetables_;
  bool separate_ = false;
  std::vector<CallEntry> entries_;
  std::vector<std::vector<MenuLink>> links_;
  std::vector<bool> configured_;
  std::vector<bool> reachable_;
};

// The display value of a field ("" when the table has no such field).
std::string FieldValue(const KT_TABLE& table, std::string_view field);
// A digit-string field that holds no number ("-" or empty).
bool IsNoNumber(const std::string& value);

}  // namespace quillon
