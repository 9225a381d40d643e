#pragma once
// KT_TYPE: every node of the settings database, from a single value up to the root, shares this
// interface. A value has no form but text: what the user types, what the settings file holds and what
// the device line carries all pass through these operations.

#include <any>
#include <cstdint>
#include <string>

namespace quillon {

class KT_RECORD;
class KT_TYPE;
class UserPrompt;

// A dialog that edits one value (the special-combination editor, for instance). The model only points
// at it; the GUI owns it. parentControl and context are GUI objects the model passes through untouched.
class ValueForm {
 public:
  virtual ~ValueForm() = default;
  // Hide the form and detach it from its parent control.
  virtual void HideForm() = 0;
  // Re-parent to parentControl when one is given, bring to front, show, remember the context and load
  // the value.
  virtual void ShowForm(KT_TYPE& value, const std::any& parentControl, const std::any& context) = 0;
};

class KT_TYPE {
 public:
  KT_TYPE();
  virtual ~KT_TYPE();
  KT_TYPE(const KT_TYPE&) = delete;
  KT_TYPE& operator=(const KT_TYPE&) = delete;

  virtual void HideEditor();
  // True when the text is acceptable. Subclasses raise ValueError with their message, or (time and
  // date values) show the message through the user prompt and return false.
  virtual bool Validate(const std::string& text);
  virtual bool IsCharAllowed(char32_t ch) const;
  // An empty text stands for defaultValue. Stores the text when Validate accepts it; a ValueError
  // from Validate passes to the caller.
  virtual bool SetValue(const std::string& text);
  // Whether SetValue would take the text; changes nothing and shows nothing (a device reply is checked
  // whole before any of it is applied).
  virtual bool Accepts(const std::string& text) const;
  virtual bool SetName(const std::string& text);
  virtual void SetDescription(const std::string& text);
  virtual bool SetInt(long long n);
  virtual bool SetText(const std::string& text);
  // The stored text as an integer; ValueError when it is not a number.
  virtual long long GetInt() const;
  virtual std::string GetDisplayText() const;
  // Whether ch may be typed next after currentText (the text already in the edit control).
  virtual bool AcceptKey(char32_t ch, const std::string& currentText) const;
  virtual void ShowEditor(const std::any& parentControl, const std::any& context);
  virtual std::string GetName() const;
  virtual std::string GetValue() const;
  virtual std::string GetDescription() const;

  // Backspace: always among the allowed characters of a typed value.
  static constexpr char32_t kBackspace = 8;

  const std::string& RangeError() const { return rangeError; }
  const std::string& LengthError() const { return lengthError; }
  const std::string& CharError() const { return charError; }
  const std::string& AllowedChars() const { return allowedChars; }
  std::uint8_t MinLength() const { return minLength; }
  std::uint8_t MaxLength() const { return maxLength; }
  const std::string& DefaultValue() const { return defaultValue; }

  ValueForm* GetValueForm() const { return valueForm; }
  void SetValueForm(ValueForm* form) { valueForm = form; }
  KT_RECORD* OwnerRecord() const { return ownerRecord; }
  void SetOwnerRecord(KT_RECORD* record) { ownerRecord = record; }
  // Where this value's messages go: the prompt of the nearest table above it that was given one (the
  // database's root, as a rule), a prompt that shows nothing when none was.
  virtual UserPrompt& Prompt() const;

 protected:
  std::string name = "name";
  std::string description = "description";
  std::string value;  // the stored form, as the file and the device carry it
  std::string rangeError = "Вне допустимого диапазона значений";
  std::string lengthError = "Недопустимая длина строки";
  std::string charError = "Недопустимый символ";
  std::string allowedChars = std::string(1, '\b');  // UTF-8; backspace always included
  std::uint8_t minLength = 0;
  mutable std::uint8_t maxLength = 32;  // KT_CODE_RANGE narrows it while the user types
  ValueForm* valueForm = nullptr;       // not owned
  KT_RECORD* ownerRecord = nullptr;     // not owned; set by the record that holds this object
  std::string defaultValue;
};

}  // namespace quillon
