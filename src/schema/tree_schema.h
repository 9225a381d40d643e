/*
 * Gives each table of the settings database its name, caption, object code and tree image, and
 * derives the same things for numbered timetables, menus and mailboxes from a first code plus
 * their index. Timetables count from 1, so timetable n gets code 300 + n. Menus and mailboxes
 * count from 0, so menu j gets 500 + j and mailbox k gets 600 + k.
 */
#pragma once
// Names, captions, object codes and tree images of the database's tables.

#include <string>
#include <string_view>

namespace quillon::schema {

struct TableDef {
  std::string_view name;
  std::string_view caption;
  std::string_view code;  // object code on the device; "3XX" etc. for lists, which never travel
  // Zero for the root and negative for every other table here; the list tables share their image
  // with the items under them (kTimetablesTable and kTimetableImage are both -4).
  int imageIndex;
};

inline constexpr TableDef kRootTable{"KT_BASE", "База настроек: ", "", 0};
inline constexpr TableDef kSysParamTable{"SYSPARAM", "системные параметры", "0", -1};
inline constexpr TableDef kExtTable{"EXTTABLE", "группы разрешенных номеров", "1", -2};
inline constexpr TableDef kTimetablesTable{"TIMETABLES", "расписания работы", "3XX", -4};
inline constexpr TableDef kMenusTable{"MENUS", "голосовые меню", "5XX", -6};
inline constexpr TableDef kMailboxesTable{"MAILBOXES", "почтовые ящики", "6XX", -7};
inline constexpr TableDef kSubstTable{"SUBST", "служебные сообщения", "7", -1};
inline constexpr TableDef kDeviceInfoTable{"DEVICEINFO", "данные о системе", "90", -8};
inline constexpr TableDef kClockTable{"CLOCK", "часы", "91", -9};

inline constexpr int kTimetableImage = -4;
inline constexpr int kMenuImage = -6;
inline constexpr int kMailboxImage = -7;

inline constexpr std::string_view kFirstTimetableCaption = "общее/линия 1";
inline constexpr int kFirstTimetableCode = 301;
inline constexpr int kFirstMenuCode = 500;
inline constexpr int kFirstMailboxCode = 600;

// "TIMETABLE(2)", "линия 2", "302" ...; the first timetable serves all lines unless they have their own.
inline std::string TimetableName(int n) {
  return "TIMETABLE(" + std::to_string(n) + ")";
}
inline std::string TimetableCaption(int n) {
  // n = 1 gives the fixed first caption; any other n, such as 3, gives "линия 3".
  return n == 1 ? std::string(kFirstTimetableCaption) : "линия " + std::to_string(n);
}
inline std::string TimetableCode(int n) {
  // n = 2 gives 301 + 2 - 1 = 302, so "302".
  return std::to_string(kFirstTimetableCode + n - 1);
}

inline std::string MenuName(int j) {
  return "MENU(" + std::to_string(j) + ")";
}
inline std::string MenuCaption(int j) {
  return "меню " + std::to_string(j);
}
inline std::string MenuCode(int j) {
  // j = 0 gives "500" and j = 7 gives "507"; MailboxCode below works the same from 600.
  return std::to_string(kFirstMenuCode + j);
}

inline std::string MailboxName(int k) {
  return "MAILBOX(" + std::to_string(k) + ")";
}
inline std::string MailboxCaption(int k) {
  return "ящик " + std::to_string(k);
}
inline std::string MailboxCode(int k) {
  return std::to_string(kFirstMailboxCode + k);
}

}  // namespace quillon::schema
