/*
 * Supplies the default behaviour of every settings value: a text is stored as given once Validate,
 * which here accepts anything, approves it. The integer and text setters both go through SetValue,
 * so a subclass's checks apply to them too. Accepts runs Validate on a const object and turns a
 * ValueError into false. Messages go to the prompt of the owning table, or to a silent one.
 */
#include "model/kt_type.h"

#include "model/kt_record.h"
#include "model/kt_table.h"
#include "model/text.h"
#include "model/user_prompt.h"
#include "model/value_error.h"
#include "model/value_text.h"

namespace quillon {

KT_TYPE::KT_TYPE() = default;
KT_TYPE::~KT_TYPE() = default;

UserPrompt& KT_TYPE::Prompt() const {
  // With no owner record, or a record without a table, this falls back to NoPrompt, so a detached
  // value's messages are dropped.
  const KT_TABLE* table = ownerRecord ? ownerRecord->Table() : nullptr;
  return table ? table->Prompt() : NoPrompt();
}

void KT_TYPE::HideEditor() {
  if (valueForm) valueForm->HideForm();
}

bool KT_TYPE::Validate(const std::string&) {
  return true;
}

bool KT_TYPE::IsCharAllowed(char32_t ch) const {
  return DecodeUtf8(allowedChars).find(ch) != std::u32string::npos;
}

bool KT_TYPE::SetValue(const std::string& text) {
  const std::string& candidate = text.empty() ? defaultValue : text;
  // A ValueError thrown by Validate leaves value untouched and passes on to the caller.
  if (!Validate(candidate)) return false;
  value = candidate;
  return true;
}

bool KT_TYPE::Accepts(const std::string& text) const {
  const std::string& candidate = text.empty() ? defaultValue : text;
  // Validate only looks at the text; it is not const because the values that show their refusal
  // (times and dates) may, and those check without it.
  try {
    return const_cast<KT_TYPE*>(this)->Validate(candidate);
  } catch (const ValueError&) {
    // Only ValueError is turned into a refusal; any other exception still propagates.
    return false;
  }
}

bool KT_TYPE::SetName(const std::string& text) {
  name = text;
  return true;
}

void KT_TYPE::SetDescription(const std::string& text) {
  description = text;
}

bool KT_TYPE::SetInt(long long n) {
  // The number goes through the subclass's text checks; SetInt(-5) validates "-5".
  return SetValue(std::to_string(n));
}

bool KT_TYPE::SetText(const std::string& text) {
  return SetValue(text);
}

long long KT_TYPE::GetInt() const {
  const std::optional<long long> number = ParseInteger(value);
  if (!number) throw ValueError(NotAnIntegerMessage(value));
  return *number;
}

std::string KT_TYPE::GetDisplayText() const {
  return value;
}

bool KT_TYPE::AcceptKey(char32_t, const std::string&) const {
  return true;
}

void KT_TYPE::ShowEditor(const std::any& parentControl, const std::any& context) {
  if (valueForm) valueForm->ShowForm(*this, parentControl, context);
}

std::string KT_TYPE::GetName() const {
  return name;
}
std::string KT_TYPE::GetValue() const {
  return value;
}
std::string KT_TYPE::GetDescription() const {
  return description;
}

}  // namespace quillon
