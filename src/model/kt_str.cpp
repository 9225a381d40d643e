#include "model/kt_str.h"

#include "model/text.h"
#include "model/value_error.h"
#include "model/value_text.h"

namespace quillon {

KT_STR::KT_STR(std::uint8_t maxLength_, const std::string& defaultText) {
  description = "Строка длиной до " + std::to_string(maxLength_) + " символов.";
  minLength = 0;
  maxLength = maxLength_;
  defaultValue = defaultText;
  KT_STR::SetValue(defaultText);  // this class's own, as in any constructor
}

bool KT_STR::Validate(const std::string& text) {
  const std::u32string chars = DecodeUtf8(text);
  for (char32_t ch : chars) {
    // A quote would end the text early on the device line; the settings file and the device hold
    // code page 1251 only, one line per value.
    if (ch == U'\'' || !IsStorableChar(ch)) throw ValueError(charError);
  }
  if (chars.size() > maxLength || chars.size() < minLength) throw ValueError(lengthError);
  return true;
}

bool KT_STR::SetValue(const std::string& text) {
  const std::string unquoted = RemoveChar(text, '\'');
  if (!KT_TYPE::SetValue(unquoted)) return false;
  value = "'" + unquoted + "'";
  return true;
}

bool KT_STR::Accepts(const std::string& text) const {
  return KT_TYPE::Accepts(RemoveChar(text, '\''));
}

std::string KT_STR::GetDisplayText() const {
  return RemoveChar(value, '\'');
}

std::string KT_STR::GetValue() const {
  return value;
}

bool KT_STR::AcceptKey(char32_t ch, const std::string& currentText) const {
  if (ch == kBackspace) return true;
  if (CharCount(currentText) >= maxLength) return false;
  return ch != U'\'' && IsStorableChar(ch);
}

}  // namespace quillon
