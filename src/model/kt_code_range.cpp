/*
 * Checks ranges of digit strings such as "100-199": Validate judges a whole text, and AcceptKey
 * judges one typed key against the text so far and moves maxLength to match. Both split the text
 * at its first dash.
 */
#include "model/kt_code_range.h"

#include <algorithm>

#include "model/text.h"
#include "model/value_error.h"

namespace quillon {
namespace {

bool IsDigit(char32_t ch) {
  return ch >= U'0' && ch <= U'9';
}

}  // namespace

KT_CODE_RANGE::KT_CODE_RANGE() {
  description =
      "Строка цифр (от 1 до 20 символов)либо cтрока вида AA..A-BB..B,АА..А, BB..B - строки цифр одинаковой длины (от 1 "
      "до 20).";
  minLength = 1;
  // 41: twenty digits, a dash and twenty digits, the widest a full range can be.
  maxLength = 2 * kMaxDigits + 1;
  allowedChars = "0123456789-\b";
  rangeError = "Недопустимый диапазон";
  defaultValue = "-";
  value = "-";
}

bool KT_CODE_RANGE::Validate(const std::string& text) {
  if (text == "-") return true;  // no range
  const std::u32string chars = DecodeUtf8(text);
  // The value travels as one blank-separated token of the device line: nothing but digits and dashes.
  for (char32_t ch : chars) {
    if (!IsDigit(ch) && ch != U'-') throw ValueError(charError);
  }
  const std::size_t dash = chars.find(U'-');
  if (dash == std::u32string::npos) {
    // Without a dash the text is a single code of 1 to 20 digits.
    if (chars.empty() || chars.size() > kMaxDigits) throw ValueError(lengthError);
    return true;
  }
  const std::u32string from = chars.substr(0, dash);
  const std::u32string to = chars.substr(dash + 1);
  // Equal-length digit strings compare as text in numeric order.
  const bool wellFormed = !from.empty() && from.size() <= kMaxDigits && from.size() == to.size() &&
                          to.find(U'-') == std::u32string::npos && from <= to;
  // "0100-0199" passes; "12-3", "5-3", "-5", "12-" and "1-2-3" raise rangeError with the text
  // appended.
  if (!wellFormed) throw ValueError(rangeError + " : " + text);
  return true;
}

bool KT_CODE_RANGE::AcceptKey(char32_t ch, const std::string& currentText) const {
  if (ch == kBackspace) return true;
  const std::u32string chars = DecodeUtf8(currentText);
  const std::size_t dash = chars.find(U'-');
  if (dash == std::u32string::npos) {
    // Reset on every key, so deleting the dash widens the limit back to 20.
    maxLength = kMaxDigits;
    if (chars.empty()) return IsDigit(ch);
    // After twenty digits only the dash may follow.
    if (chars.size() == kMaxDigits) return ch == U'-';
    if (chars.size() > kMaxDigits) return false;
    return IsDigit(ch) || ch == U'-';
  }
  maxLength = static_cast<std::uint8_t>(std::min<std::size_t>(2 * dash + 1, 255));  // 2p - 1 for 1-based p
  // "123-" has its dash at 3, so maxLength is 7 and three more digits fit; a second dash is never
  // accepted.
  if (chars.size() >= maxLength) return false;
  return IsDigit(ch);
}

}  // namespace quillon
