#pragma once
// KT_STR: a free text, stored and sent to the device between single quotes, shown without them.

#include <string>

#include "model/kt_type.h"

namespace quillon {

class KT_STR : public KT_TYPE {
 public:
  KT_STR(std::uint8_t maxLength, const std::string& defaultText);

  bool Validate(const std::string& text) override;
  // Drops every quote, then stores the text between quotes; an empty text is stored as "''".
  bool SetValue(const std::string& text) override;
  bool Accepts(const std::string& text) const override;
  std::string GetDisplayText() const override;
  std::string GetValue() const override;
  bool AcceptKey(char32_t ch, const std::string& currentText) const override;
};

}  // namespace quillon
