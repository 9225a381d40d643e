/*
 * Checks voice file names: Validate refuses "." and "..", slashes, backslashes and any character
 * IsStorableChar rejects, and lets everything else, "-" included, through.
 */
#include "model/kt_file.h"

#include "model/text.h"
#include "model/value_error.h"
#include "model/value_text.h"

namespace quillon {

KT_FILE::KT_FILE() {
  description = "имя файла";
  defaultValue = "-";
  value = "-";
}

bool KT_FILE::Validate(const std::string& text) {
  if (text == "." || text == "..") throw ValueError(charError);
  for (char32_t ch : DecodeUtf8(text)) {
    if (ch == U'/' || ch == U'\\' || !IsStorableChar(ch)) throw ValueError(charError);
  }
  return true;
}

}  // namespace quillon
