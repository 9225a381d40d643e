#pragma once
// KT_CODE: a digit string, "-" for none; with special combinations the string may also carry "*"
// sequences (flash, pauses, inserted numbers; see KT_SPEC).

#include <string>

#include "model/kt_spec.h"
#include "model/kt_type.h"

namespace quillon {

class KT_CODE : public KT_TYPE {
 public:
  // A field of the schema: its default text, length limits and the five combination groups.
  // Raises ValueError when the default does not fit the limits.
  KT_CODE(const std::string& defaultText, std::uint8_t minLength, std::uint8_t maxLength, bool starPound,
          bool dialControl, bool putNumber, bool putLast, bool digitPrefixes);
  // An empty code that accepts nothing but backspace: the parameter of an action, filled by AssignFrom.
  KT_CODE();

  bool Validate(const std::string& text) override;
  bool AcceptKey(char32_t ch, const std::string& currentText) const override;

  // Takes over other's combinations, limits, typing rule, description, default and value form, then
  // sets this code to other's default (other's current value is not copied).
  void AssignFrom(const KT_CODE& other);

  const KT_SPEC& Spec() const { return spec; }

 private:
  KT_SPEC spec;
};

}  // namespace quillon
