/*
 * Turns a field row into the model value object that holds the field's default, choosing the value
 * class from the field's kind. For Code fields, min and max are taken as lengths and five flags
 * come from bits of the field's groups. Action fields give nullptr, because the table builders
 * bind them to a catalogue.
 */
#include "schema/value_factory.h"

#include <cstdint>

#include "model/values.h"

namespace quillon::schema {
namespace {

// Narrows to 8 bits, so values above 255 wrap modulo 256; for example, 300 becomes 44.
std::uint8_t Length(long long n) {
  return static_cast<std::uint8_t>(n);
}

// Each flag is true when its bit is set in field.groups, and independent of the other bits.
std::unique_ptr<KT_TYPE> MakeCode(const Field& field) {
  return std::make_unique<KT_CODE>(field.defaultText, Length(field.min), Length(field.max),
                                   (field.groups & kStarPound) != 0, (field.groups & kDialControl) != 0,
                                   (field.groups & kPutNumber) != 0, (field.groups & kPutLast) != 0,
                                   (field.groups & kDigitPrefixes) != 0);
}

}  // namespace

std::unique_ptr<KT_TYPE> MakeValue(const Field& field) {
  switch (field.kind) {
    case ValueKind::Code:
      return MakeCode(field);
    case ValueKind::CodeRange:
      return std::make_unique<KT_CODE_RANGE>();
    case ValueKind::Str:
      return std::make_unique<KT_STR>(Length(field.max), field.defaultText);
    case ValueKind::Int:
      // std::stoll reads the default text, so "0" gives 0; a non-numeric default throws
      // std::invalid_argument.
      return std::make_unique<KT_INT>(field.min, field.max, std::stoll(field.defaultText));
    case ValueKind::Time:
      return std::make_unique<KT_TIME>(field.defaultText);
    case ValueKind::DateNoYear:
      return std::make_unique<KT_DATE_NOYEAR>();
    case ValueKind::Date:
      return std::make_unique<KT_DATE>();
    case ValueKind::File:
      return std::make_unique<KT_FILE>();
    case ValueKind::Action:
      break;  // actions bind to a catalogue; the table builders make them
  }
  // Reached for Action and for any kind value the switch does not list.
  return nullptr;
}

}  // namespace quillon::schema
