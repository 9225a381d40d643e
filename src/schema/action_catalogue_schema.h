/*
 * Describes the actions a catalogue can offer, and the four catalogues, as constant tables. Every
 * action has a two-digit code, a name, a caption, an optional argument and a presence rule; each
 * catalogue is defined by two switches. CatalogueHolds combines a presence rule with the switches
 * to decide whether an action appears in a catalogue, and CatalogueFor looks a catalogue up by its
 * id.
 */
#pragma once
// The entries of the action catalogues and the four catalogues the database carries.

#include <array>
#include <string_view>

#include "schema/field_def.h"

namespace quillon::schema {

// Which catalogues hold an entry.
enum class ActionPresence : std::uint8_t { All, WithDefaultEntry, WithUserNumberEntries };

// present false means the action takes no argument. groups holds combination flags such as
// kStarPound or'ed together, and kNoCombinations when none are allowed.
struct ActionArgument {
  bool present = false;
  int minLength = 0;
  int maxLength = 0;
  std::string_view defaultText;
  unsigned groups = kNoCombinations;
};

struct ActionDef {
  std::string_view code;     // two digits, the start of the action's stored text
  std::string_view name;     // key of the entry
  std::string_view caption;  // three captions carry doubled blanks
  ActionArgument argument;
  ActionPresence presence = ActionPresence::All;
};

inline constexpr ActionArgument kNoArgument{};

inline constexpr std::string_view kActionDefault = "ACTION_DEFAULT";
inline constexpr std::string_view kActionIgnore = "ACTION_IGNORE";
inline constexpr std::string_view kActionToMenu = "ACTION_TO_MENU";

// For example, ACTION_TO_MENU takes an argument of exactly two characters, default "02", with the
// kStarPound group. The fixed-number transfer and message actions accept 0 to 20 characters with
// an empty default.
inline constexpr std::array<ActionDef, 18> kActions{{
    {"00", kActionDefault, "Действие по умолчанию (из профиля)", kNoArgument, ActionPresence::WithDefaultEntry},
    {"01", "ACTION_DISC", "Разорвать соединение", kNoArgument},
    {"02", kActionIgnore, "Игнорировать событие", kNoArgument},
    {"03", "ACTION_BADINPUT", "Ошибка ввода", kNoArgument},
    {"04", "ACTION_TO_OPER", "Перевести вызов на оператора", kNoArgument},
    {"10", kActionToMenu, "Перейти к другому меню", {true, 2, 2, "02", kStarPound}},
    {"11", "ACTION_REPEAT", "Повторить меню", kNoArgument},
    {"12", "ACTION_BACK", "Вернуться к предыдущему меню", kNoArgument},
    {"13", "ACTION_TOP", "Вернуться к стартовому меню", kNoArgument},
    {"20", "ACTION_XFER_USER", "Перевести вызов на номер от пользователя", kNoArgument,
     ActionPresence::WithUserNumberEntries},
    {"21", "ACTION_XFER_FIXED", "Перевести вызов на фиксированный  номер", {true, 0, 20, "", kNoCombinations}},
    {"22", "ACTION_XFER_REPEAT", "Повторить перевод вызова", kNoArgument},
    {"30", "ACTION_LVMSG_USER", "Оставить сообщение на номер  от пользователя", kNoArgument,
     ActionPresence::WithUserNumberEntries},
    {"31", "ACTION_LVMSG_FIXED", "Оставить сообщение  на фиксированный номер", {true, 0, 20, "", kNoCombinations}},
    {"32", "ACTION_LVMSG_LAST", "Оставить сообщение на  номер перевода", kNoArgument},
    {"40", "ACTION_GETMSG_USER", "Читать сообщения - номер от пользователя", kNoArgument,
     ActionPresence::WithUserNumberEntries},
    {"41", "ACTION_GETMSG_FIXED", "Читать сообщения - фиксированный номер", {true, 0, 20, "", kNoCombinations}},
    {"50", "ACTION_DIAL", "Набор строки цифр", {true, 0, 30, "", kStarPound | kDialControl | kPutLast}},
}};

// noDefaultEntry and noUserNumberEntries are the two switches. defaultAction is ACTION_DEFAULT in
// the catalogues that keep that entry and ACTION_IGNORE in the others.
struct CatalogueDef {
  Catalogue id;
  std::string_view defaultAction;
  bool noDefaultEntry;
  bool noUserNumberEntries;
};

// Built in this order: action values bind to them by their two switches.
inline constexpr std::array<CatalogueDef, 4> kCatalogues{{
    {Catalogue::WithDefaultWithUser, kActionDefault, false, false},
    {Catalogue::NoDefaultWithUser, kActionIgnore, true, false},
    {Catalogue::WithDefaultNoUser, kActionDefault, false, true},
    {Catalogue::NoDefaultNoUser, kActionIgnore, true, true},
}};

// Traced: ACTION_XFER_USER (WithUserNumberEntries) is held by WithDefaultWithUser and
// NoDefaultWithUser but by neither NoUser catalogue. ACTION_DEFAULT is held only by the two
// catalogues with the default entry, and every All action by all four.
constexpr bool CatalogueHolds(const CatalogueDef& catalogue, const ActionDef& action) {
  switch (action.presence) {
    case ActionPresence::WithDefaultEntry:
      return !catalogue.noDefaultEntry;
    case ActionPresence::WithUserNumberEntries:
      return !catalogue.noUserNumberEntries;
    case ActionPresence::All:
      break;
  }
  return true;
}

// An id not found in the table yields the first catalogue rather than an error.
constexpr const CatalogueDef& CatalogueFor(Catalogue id) {
  for (const CatalogueDef& c : kCatalogues) {
    if (c.id == id) return c;
  }
  return kCatalogues[0];
}

}  // namespace quillon::schema
