#pragma once
// KT_RECORD: one row of a table. It binds a value (or a sub-table) to its name, its code and its
// description. Editors and the device reader change values only through its setters, so that every
// change marks the table as modified; a rejected value is reported to the user here.

#include <memory>
#include <string>

#include "model/kt_type.h"

namespace quillon {

class KT_TABLE;
class UserPrompt;

class KT_RECORD {
 public:
  // Takes ownership of value and makes this record its owner.
  KT_RECORD(std::unique_ptr<KT_TYPE> value, std::string name, std::string code, std::string description);
  virtual ~KT_RECORD();
  KT_RECORD(const KT_RECORD&) = delete;
  KT_RECORD& operator=(const KT_RECORD&) = delete;

  // Read through to the value.
  virtual long long GetInt() const;
  virtual std::string GetDisplayText() const;
  virtual std::string GetValue() const;
  virtual std::string GetDescription() const;

  // Tracked setters: each compares the value before and after (through GetValue, GetInt and
  // GetDisplayText respectively), sets Changed(), puts the table into state 4 when the value changed and
  // refreshes the table's tree image and its ancestors. A rejected value is shown to the user as
  // "<name> (<description>) : <message>" and false is returned without touching the state.
  virtual bool SetValue(const std::string& text);
  virtual bool SetInt(long long n);
  virtual bool SetText(const std::string& text);

  // The record's own texts. Name() is the key of the value in the settings file; Description() is the
  // caption the record was made with (GetDescription() asks the value instead).
  const std::string& Name() const { return name_; }
  const std::string& Code() const { return code_; }
  const std::string& Description() const { return description_; }

  KT_TYPE& Value() const { return *value_; }
  template <class T>
  T* ValueAs() const {
    return dynamic_cast<T*>(value_.get());
  }

  KT_TABLE* Table() const { return table_; }
  // Where a refused value is reported: the prompt of the record's table (see KT_TYPE::Prompt).
  UserPrompt& Prompt() const;
  void SetTable(KT_TABLE* table) { table_ = table; }  // AddRecord does this
  bool Changed() const { return changed_; }

 private:
  template <class Read, class Set>
  bool TrackedSet(Read read, Set set);

  std::string description_;
  std::string name_;
  std::string code_;
  KT_TABLE* table_ = nullptr;  // not owned
  std::unique_ptr<KT_TYPE> value_;
  bool changed_ = false;
};

}  // namespace quillon
