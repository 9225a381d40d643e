#pragma once
// KT_CODE_RANGE: a digit string, or two digit strings of equal length joined by "-" (from-to, the
// first not greater than the second); "-" alone for none.

#include <string>

#include "model/kt_type.h"

namespace quillon {

class KT_CODE_RANGE : public KT_TYPE {
 public:
  KT_CODE_RANGE();

  bool Validate(const std::string& text) override;
  // Also narrows maxLength to what the text typed so far allows: 20 digits before a dash, as many
  // digits after it as before it.
  bool AcceptKey(char32_t ch, const std::string& currentText) const override;

  // Longest digit string on either side of the dash.
  static constexpr std::uint8_t kMaxDigits = 20;
};

}  // namespace quillon
