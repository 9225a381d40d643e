#pragma once
// Actions: what a voice menu does on an event. KT_ACTIONS is a catalogue of actions (never shown in the
// tree); each record's key is the action's name, its code the two-digit action code, its description
// the caption, and its value either a plain KT_TYPE (no argument) or the KT_CODE template of the
// argument. KT_ACTION is a value holding one action of its catalogue plus, for actions that take one,
// an argument; it is stored as the code followed by the argument ("1005": go to menu 05).

#include <memory>
#include <string>

#include "model/kt_code.h"
#include "model/kt_table.h"
#include "model/kt_type.h"

namespace quillon {

class KT_ACTIONS : public KT_TABLE {
 public:
  // noDefault: built without the default entry; noUserNumber: without the entries that take a number
  // from the caller. Each database owns its catalogues; action values are given theirs when made.
  KT_ACTIONS(const std::string& defaultAction, bool noDefault, bool noUserNumber);
  ~KT_ACTIONS() override;

  // Every record, visible or not, under its caption.
  void ListVisibleChildren(RecordList& list) const override;

  const std::string& DefaultAction() const { return defaultAction_; }
  bool NoDefault() const { return noDefault_; }
  bool NoUserNumber() const { return noUserNumber_; }
  // The record whose code is code; nothing when no action has it.
  KT_RECORD* FindCode(const std::string& code) const;

 private:
  std::string defaultAction_;
  bool noDefault_;
  bool noUserNumber_;
};

class KT_ACTION : public KT_TYPE {
 public:
  // Binds to the given catalogue (not owned, it must outlive the value) and selects its default action;
  // without one the value selects nothing and refuses every code.
  explicit KT_ACTION(KT_ACTIONS* catalogue);
  ~KT_ACTION() override;

  // Code and argument, e.g. "1005". A code no action of the catalogue has, or an argument for an action
  // that takes none, raises rangeError; a rejected argument raises its own error. Either way the action
  // and its argument stay as they were. A code of the selected action sets only the argument.
  bool SetValue(const std::string& text) override;
  bool Accepts(const std::string& text) const override;
  // Selects the action with this key; false when it is already selected, rangeError when unknown. A new
  // argument starts with the default of the catalogue's template.
  bool SetName(const std::string& text) override;
  // Selects the action at this position of the catalogue.
  bool SetInt(long long n) override;
  // Sets the argument; false when the action takes none.
  bool SetText(const std::string& text) override;
  // Position of the selected action in the catalogue.
  long long GetInt() const override;
  // The argument as shown, "NULL" without one.
  std::string GetDisplayText() const override;
  // The argument's typing rule; nothing can be typed for an action without argument.
  bool AcceptKey(char32_t ch, const std::string& currentText) const override;
  // Opens the argument's edit form with this action as the object to load.
  void ShowEditor(const std::any& parentControl, const std::any& context) override;
  std::string GetValue() const override;

  // What the argument means: the description of the catalogue's argument template.
  virtual std::string GetArgumentHint() const;
  // For "ACTION_TO_MENU" the caption of the target menu ("NULL" without an argument); for any other
  // action the display text.
  virtual std::string GetTargetText() const;

  KT_ACTIONS* Catalogue() const { return catalogue; }
  KT_CODE* Parameter() const { return parameter.get(); }
  const std::string& Code() const { return code; }

 private:
  void Select(const KT_RECORD& action, std::unique_ptr<KT_CODE> argument);

  KT_ACTIONS* catalogue = nullptr;  // not owned
  std::unique_ptr<KT_CODE> parameter;
  std::string code;  // of the selected action
};

}  // namespace quillon
