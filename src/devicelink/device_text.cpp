/*
 * Converts between the program's UTF-8 text and the device's code page 1251 bytes.
 */
#include "devicelink/device_text.h"

#include <optional>

#include "model/text.h"

namespace quillon {

std::string ToDeviceText(std::string_view utf8) {
  // Whole-string conversion comes first; when that fails, characters are converted one by one.
  if (std::optional<std::string> whole = Utf8ToCp1251(utf8)) return *whole;
  std::string bytes;
  for (char32_t ch : DecodeUtf8(utf8)) {
    std::optional<std::string> one = Utf8ToCp1251(EncodeUtf8(ch));
    bytes += one ? *one : std::string("?");
  }
  return bytes;
}

std::string FromDeviceText(std::string_view bytes) {
  return Cp1251ToUtf8(bytes);
}

}  // namespace quillon
