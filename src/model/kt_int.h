#pragma once
// KT_INT: a non-negative decimal integer within [minimum, maximum].

#include <cstdint>
#include <string>

#include "model/kt_type.h"

namespace quillon {

class KT_INT : public KT_TYPE {
 public:
  // Raises ValueError when the default is outside the range.
  KT_INT(std::int64_t minimum, std::int64_t maximum, std::int64_t defaultNumber);

  bool Validate(const std::string& text) override;
  bool AcceptKey(char32_t ch, const std::string& currentText) const override;

  std::int64_t Minimum() const { return minimum; }
  std::int64_t Maximum() const { return maximum; }

 private:
  std::int64_t minimum;
  std::int64_t maximum;
};

}  // namespace quillon
