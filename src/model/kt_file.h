#pragma once
// KT_FILE: the name of a voice file in the database's messages folder, or "-" for none.

#include <string>

#include "model/kt_type.h"

namespace quillon {

class KT_FILE : public KT_TYPE {
 public:
  KT_FILE();

  // A plain file name only: no folder part, no "." or "..", nothing code page 1251 cannot hold, so
  // that a settings file or a device reply can never point outside the messages folder.
  bool Validate(const std::string& text) override;
};

}  // namespace quillon
