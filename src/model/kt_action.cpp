/*
 * Looks up actions in a catalogue by key, by two-character code or by position, and keeps the
 * selected one in a KT_ACTION together with its own copy of the argument template. A text such as
 * "1005" is split into a two-character code, resolved with FindCode, and the rest. The rest is
 * checked by a freshly made argument before Select replaces name, description, code and argument
 * together. GetValue joins code and argument back, and GetTargetText follows the owner chain up to
 * a MENUS table to caption the target menu.
 */
#include "model/kt_action.h"

#include <charconv>

#include "model/text.h"
#include "model/value_error.h"

namespace quillon {
namespace {

// A fresh argument shaped by the action's template; nothing for an action without argument.
std::unique_ptr<KT_CODE> NewArgument(const KT_RECORD& action) {
  // ValueAs is a dynamic_cast, so a record whose value is a plain KT_TYPE rather than a KT_CODE
  // yields no argument.
  const auto* pattern = action.ValueAs<KT_CODE>();
  if (!pattern) return nullptr;
  auto argument = std::make_unique<KT_CODE>();
  // AssignFrom takes the template's limits and rules and sets the copy to the template's default,
  // so each selection starts from that default, never from another value's text.
  argument->AssignFrom(*pattern);
  return argument;
}

constexpr const char* kToMenu = "ACTION_TO_MENU";

}  // namespace

KT_ACTIONS::KT_ACTIONS(const std::string& defaultAction, bool noDefault, bool noUserNumber)
    : defaultAction_(defaultAction), noDefault_(noDefault), noUserNumber_(noUserNumber) {}

KT_ACTIONS::~KT_ACTIONS() = default;

void KT_ACTIONS::ListVisibleChildren(RecordList& list) const {
  // The list is cleared first and then holds all records in catalogue order, each paired with the
  // record's own caption rather than its value's description.
  list.clear();
  for (int i = 0; i < RecordCount(); ++i) {
    KT_RECORD* record = RecordAt(i);
    list.push_back({record->Description(), record});
  }
}

KT_RECORD* KT_ACTIONS::FindCode(const std::string& code) const {
  // Linear scan in record order; when codes repeat, the first record with an exactly equal code is
  // returned.
  for (int i = 0; i < RecordCount(); ++i) {
    if (RecordAt(i)->Code() == code) return RecordAt(i);
  }
  return nullptr;
}

KT_ACTION::KT_ACTION(KT_ACTIONS* catalogue_) : catalogue(catalogue_) {
  description = "действие";
  allowedChars = "0123456789";
  rangeError = "Недопустимый тип действия";
  // SetName returns early when DefaultAction already matches name ignoring case, leaving nothing
  // selected; a default the catalogue does not know throws ValueError out of this constructor.
  if (catalogue) KT_ACTION::SetName(catalogue->DefaultAction());  // this class's own, as in any constructor
}

KT_ACTION::~KT_ACTION() = default;

void KT_ACTION::Select(const KT_RECORD& action, std::unique_ptr<KT_CODE> argument) {
  // All four fields change together; description now holds the action's caption instead of the
  // constructor's text, and any previous argument is destroyed.
  name = action.Name();
  description = action.Description();
  code = action.Code();
  parameter = std::move(argument);
}

bool KT_ACTION::SetName(const std::string& text) {
  // Compared ignoring case, so "action_to_menu" against a selected "ACTION_TO_MENU" returns false
  // without making a fresh argument; SetValue compares names exactly instead.
  if (EqualsIgnoreCase(text, name)) return false;  // keeps the argument
  const KT_RECORD* action = catalogue ? catalogue->FindRecord(text) : nullptr;
  if (!action) throw ValueError(rangeError);
  Select(*action, NewArgument(*action));
  return true;
}

bool KT_ACTION::Accepts(const std::string& text) const {
  // Empty input stands for defaultValue. substr(0, 2) takes the first two bytes, so "1005" looks
  // up code "10" with argument "05", and a one-character text is looked up whole as the code.
  const std::string& candidate = text.empty() ? defaultValue : text;
  const KT_RECORD* action = catalogue ? catalogue->FindCode(candidate.substr(0, 2)) : nullptr;
  if (!action) return false;
  const std::string argumentText = candidate.size() > 2 ? candidate.substr(2) : std::string();
  // A throwaway argument keeps the test from touching the selected action; an action without a
  // template accepts only when nothing follows the code.
  const std::unique_ptr<KT_CODE> argument = NewArgument(*action);
  if (!argument) return argumentText.empty();
  return argument->Accepts(argumentText);
}

bool KT_ACTION::SetValue(const std::string& text) {
  const std::string& candidate = text.empty() ? defaultValue : text;
  const KT_RECORD* action = catalogue ? catalogue->FindCode(candidate.substr(0, 2)) : nullptr;
  if (!action) throw ValueError(rangeError);
  const std::string argumentText = candidate.size() > 2 ? candidate.substr(2) : std::string();

  // Same action: only the held argument is set, and whatever its SetText returns or throws passes
  // through.
  if (action->Name() == name) {
    if (parameter) return parameter->SetText(argumentText);
    if (!argumentText.empty()) throw ValueError(rangeError);
    return true;
  }
  // The argument is checked before anything changes, so a rejected one keeps the current action.
  std::unique_ptr<KT_CODE> argument = NewArgument(*action);
  if (argument) {
    if (!argument->SetText(argumentText)) return false;
  } else if (!argumentText.empty()) {
    throw ValueError(rangeError);
  }
  Select(*action, std::move(argument));
  return true;
}

bool KT_ACTION::SetInt(long long n) {
  // Positions run from 0 to RecordCount() - 1; KeyAt gives that record's key, and choosing the
  // action already selected returns false from SetName.
  if (!catalogue || n < 0 || n >= catalogue->RecordCount()) throw ValueError(rangeError);
  return SetName(catalogue->KeyAt(static_cast<int>(n)));
}

bool KT_ACTION::SetText(const std::string& text) {
  return parameter ? parameter->SetText(text) : false;
}

long long KT_ACTION::GetInt() const {
  return catalogue ? catalogue->IndexOf(name) : -1;
}

std::string KT_ACTION::GetDisplayText() const {
  return parameter ? parameter->GetDisplayText() : "NULL";
}

bool KT_ACTION::AcceptKey(char32_t ch, const std::string& currentText) const {
  return parameter && parameter->AcceptKey(ch, currentText);
}

void KT_ACTION::ShowEditor(const std::any& parentControl, const std::any& context) {
  if (!parameter) return;
  if (ValueForm* form = parameter->GetValueForm()) form->ShowForm(*this, parentControl, context);
}

std::string KT_ACTION::GetValue() const {
  // Code "10" with argument "05" gives "1005"; an action without argument gives just its code,
  // which SetValue reads back through the same two-character split.
  return code + (parameter ? parameter->GetDisplayText() : std::string());
}

std::string KT_ACTION::GetArgumentHint() const {
  const KT_RECORD* action = catalogue ? catalogue->FindRecord(name) : nullptr;
  // Looks up the record by the selected name and asks its value for a description, which for an
  // argument-taking action is the KT_CODE template; empty when nothing matches.
  return action ? action->Value().GetDescription() : std::string();
}

std::string KT_ACTION::GetTargetText() const {
  if (name != kToMenu) return GetDisplayText();
  if (!parameter) return "NULL";
  std::string shown = parameter->GetDisplayText();  // not const: returned by move
  int menu = 0;
  const char* first = shown.data();
  const char* last = first + std::min<std::size_t>(shown.size(), 2);
  // At most the first two characters are parsed: "05" gives menu 5, "123" gives 12, while "5a", an
  // empty text or a non-number falls back to the argument's own display text.
  const auto [end, error] = std::from_chars(first, last, menu);
  if (first == last || error != std::errc() || end != last) return shown;

  // The menus hang under the root of the database this action belongs to.
  for (const KT_TABLE* table = ownerRecord ? ownerRecord->Table() : nullptr; table;
       table = table->OwnerRecord() ? table->OwnerRecord()->Table() : nullptr) {
    // Walks from the owning record's table up through each table's owner record; a table without a
    // MENUS record holding a KT_TABLE is skipped, and the first one that has it decides the
    // result.
    const KT_RECORD* menusRecord = table->FindRecord("MENUS");
    const auto* menus = menusRecord ? menusRecord->ValueAs<KT_TABLE>() : nullptr;
    if (!menus) continue;
    // The parsed number is used as a 0-based position in that table; with no record there the
    // argument's text is shown.
    const KT_RECORD* target = menus->RecordAt(menu);
    return target ? target->GetDescription() : shown;
  }
  // No owner chain, or no MENUS table anywhere on it: the argument's text.
  return shown;
}

}  // namespace quillon
