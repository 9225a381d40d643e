#pragma once
// A table as the commands see it: an object code and a description.

#include <string>

#include "model/kt_type.h"

namespace quillon::test {

class FakeTable final : public KT_TYPE {
 public:
  FakeTable(std::string code, std::string text) {
    value = std::move(code);
    description = std::move(text);
  }
};

}  // namespace quillon::test
