/*
 * Checks and types digit codes: the constructor derives the typing rule and description from the
 * length limits and from whether KT_SPEC allows special combinations. Validate checks a whole
 * text, AcceptKey single typed keys, and AssignFrom lets an empty code take over a template's
 * rules.
 */
#include "model/kt_code.h"

#include "model/text.h"
#include "model/value_error.h"

namespace quillon {

KT_CODE::KT_CODE(const std::string& defaultText, std::uint8_t minLength_, std::uint8_t maxLength_, bool starPound,
                 bool dialControl, bool putNumber, bool putLast, bool digitPrefixes)
    : spec(starPound, dialControl, putNumber, putLast, digitPrefixes) {
  minLength = minLength_;
  maxLength = maxLength_;
  const std::string limits = "от " + std::to_string(minLength) + " до " + std::to_string(maxLength) + " символов.";
  if (spec.HasSpecials()) {
    description = "Строка из цифр и специальных комбинаций. Длина строки -  " + limits;
    // Backspace is listed so that IsCharAllowed lets AcceptKey pass it; Validate refuses it on its
    // own.
    allowedChars = "0123456789*\b";
  } else {
    description = "Строка из цифр. Длина строки -  " + limits;
    allowedChars = "0123456789\b";
  }
  defaultValue = defaultText;
  SetValue(defaultText);
}

KT_CODE::KT_CODE() = default;

bool KT_CODE::Validate(const std::string& text) {
  const std::u32string chars = DecodeUtf8(text);
  // A dash is legal only as the whole text: "-" passes this check, "1-2" raises charError.
  if (chars.find(U'-') != std::u32string::npos && chars.size() > 1) throw ValueError(charError);
  if (chars.size() > maxLength) throw ValueError(lengthError);
  if (chars.size() < minLength) throw ValueError(lengthError);
  // Reached only after the length checks, so "-" itself needs a minLength of at most 1.
  if (text == "-") return true;  // no number
  for (char32_t ch : chars) {
    // Backspace is a typing key, never part of a stored code.
    if (ch == kBackspace || !IsCharAllowed(ch)) throw ValueError(charError);
  }
  return true;
}

bool KT_CODE::AcceptKey(char32_t ch, const std::string& currentText) const {
  if (CharCount(currentText) >= maxLength) return ch == kBackspace;
  return IsCharAllowed(ch);
}

void KT_CODE::AssignFrom(const KT_CODE& other) {
  spec = other.spec;
  minLength = other.minLength;
  maxLength = other.maxLength;
  allowedChars = other.allowedChars;
  description = other.description;
  defaultValue = other.defaultValue;
  valueForm = other.valueForm;
  // Set last, so the default is checked against the limits just copied; the error messages are not
  // copied and stay this code's own.
  SetValue(other.defaultValue);
}

}  // namespace quillon
