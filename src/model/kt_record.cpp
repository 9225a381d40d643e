/*
 * Routes every read to the record's value and every change through TrackedSet. TrackedSet compares
 * a reading taken before and after the set, records Changed(), and updates the owning table's
 * state and tree. A refusal thrown by the value is caught there and shown through the table's
 * prompt, or through the value's own prompt when the record has no table.
 */
#include "model/kt_record.h"

#include <exception>
#include <utility>

#include "model/kt_table.h"
#include "model/user_prompt.h"

namespace quillon {

KT_RECORD::KT_RECORD(std::unique_ptr<KT_TYPE> value, std::string name, std::string code, std::string description)
    : description_(std::move(description)), name_(std::move(name)), code_(std::move(code)), value_(std::move(value)) {
  // value must not be null; it is dereferenced here.
  value_->SetOwnerRecord(this);
}

KT_RECORD::~KT_RECORD() = default;

long long KT_RECORD::GetInt() const {
  return value_->GetInt();
}
std::string KT_RECORD::GetDisplayText() const {
  return value_->GetDisplayText();
}
std::string KT_RECORD::GetValue() const {
  return value_->GetValue();
}
std::string KT_RECORD::GetDescription() const {
  return value_->GetDescription();
}

UserPrompt& KT_RECORD::Prompt() const {
  return table_ ? table_->Prompt() : value_->Prompt();
}

template <class Read, class Set>
bool KT_RECORD::TrackedSet(Read read, Set set) {
  try {
    const auto before = read();
    const bool accepted = set();
    // A set that returns true but leaves the reading equal, such as selecting the same action
    // again, does not count as a change.
    changed_ = accepted && read() != before;
    if (table_) {
      if (changed_) table_->SetState(KT_TABLE::kStateModified);
      // The tree image and upward state run after every set that does not throw, accepted or not,
      // changed or not.
      table_->UpdateTreeImage();
      table_->PropagateStateUp(table_->State());
    }
    return accepted;
  } catch (const std::exception& error) {
    // Reading the value as a number can fail as well as setting it; either way nothing was stored.
    changed_ = false;
    Prompt().ShowMessage(name_ + " (" + description_ + ") " + ": " + error.what());
    return false;
  }
}

bool KT_RECORD::SetValue(const std::string& text) {
  return TrackedSet([this] { return value_->GetValue(); }, [&] { return value_->SetValue(text); });
}

bool KT_RECORD::SetInt(long long n) {
  return TrackedSet([this] { return value_->GetInt(); }, [&] { return value_->SetInt(n); });
}

bool KT_RECORD::SetText(const std::string& text) {
  return TrackedSet([this] { return value_->GetDisplayText(); }, [&] { return value_->SetText(text); });
}

}  // namespace quillon
