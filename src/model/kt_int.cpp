/*
 * Holds bounded integers: the constructor derives the description, the error text and the typing
 * width from the bounds, Validate checks a whole text and AcceptKey one typed key.
 */
#include "model/kt_int.h"

#include "model/text.h"
#include "model/value_error.h"
#include "model/value_text.h"

namespace quillon {
namespace {

std::uint8_t DecimalDigits(std::int64_t n) {
  // Counts digits without the sign, and 0 counts as one: 999 gives 3, 1000 gives 4.
  std::uint8_t digits = 1;
  for (n /= 10; n != 0; n /= 10) ++digits;
  return digits;
}

}  // namespace

KT_INT::KT_INT(std::int64_t minimum_, std::int64_t maximum_, std::int64_t defaultNumber)
    : minimum(minimum_), maximum(maximum_) {
  description = "целое число от " + std::to_string(minimum) + " до " + std::to_string(maximum);
  // The width comes from maximum alone, so with maximum 255 at most three characters can be typed.
  maxLength = DecimalDigits(maximum);
  allowedChars = "0123456789\b";
  // Starts with " - " because Validate puts the rejected text in front of it.
  rangeError =
      " - вне диапазона допустимых значений: [" + std::to_string(minimum) + "..." + std::to_string(maximum) + "]";
  defaultValue = std::to_string(defaultNumber);
  SetValue(defaultValue);
}

bool KT_INT::Validate(const std::string& text) {
  const std::optional<long long> number = ParseInteger(text);
  if (!number) throw ValueError(NotAnIntegerMessage(text));
  // The range is checked before the characters, so an out-of-range signed text reports the range,
  // not the sign.
  if (*number > maximum || *number < minimum) throw ValueError(text + rangeError);
  // Signs pass the conversion but are no part of a stored number.
  for (char32_t ch : DecodeUtf8(text)) {
    if (!IsCharAllowed(ch)) throw ValueError(charError);
  }
  return true;
}

bool KT_INT::AcceptKey(char32_t ch, const std::string& currentText) const {
  if (CharCount(currentText) >= maxLength) return ch == kBackspace;
  return IsCharAllowed(ch);
}

}  // namespace quillon
