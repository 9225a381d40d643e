#pragma once
// Times and dates. Each is stored as bare digits (hhmm, ddmm, ddmmyy) and shown with separators
// (hh:mm, dd.mm, dd.mm.20yy). They report a bad text themselves, through the user prompt, and refuse
// it by returning false instead of raising an error. An empty text stands for the default.

#include <string>

#include "model/kt_type.h"

namespace quillon {

class KT_TIME : public KT_TYPE {
 public:
  explicit KT_TIME(const std::string& defaultText);
  KT_TIME();  // "0000"

  // Expects hh:mm.
  bool Validate(const std::string& text) override;
  // Takes hhmm or hh:mm.
  bool SetValue(const std::string& text) override;
  bool Accepts(const std::string& text) const override;
  std::string GetDisplayText() const override;
  std::string GetValue() const override;
  bool AcceptKey(char32_t ch, const std::string& currentText) const override;
};

// A day of the year, without the year: 29.02 is a valid day.
class KT_DATE_NOYEAR : public KT_TYPE {
 public:
  KT_DATE_NOYEAR();  // "0101"

  // Expects dd.mm.
  bool Validate(const std::string& text) override;
  // Takes ddmm or dd.mm.
  bool SetValue(const std::string& text) override;
  bool Accepts(const std::string& text) const override;
  std::string GetDisplayText() const override;
  std::string GetValue() const override;
  bool AcceptKey(char32_t ch, const std::string& currentText) const override;
};

// A date of the years 2000 to 2099.
class KT_DATE : public KT_TYPE {
 public:
  KT_DATE();  // "010101"

  // Expects dd.mm.20yy.
  bool Validate(const std::string& text) override;
  // Takes ddmmyy or dd.mm.20yy.
  bool SetValue(const std::string& text) override;
  bool Accepts(const std::string& text) const override;
  std::string GetDisplayText() const override;
  std::string GetValue() const override;
};

}  // namespace quillon
