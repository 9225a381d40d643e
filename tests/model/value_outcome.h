#pragma once
// What SetValue made of a text: accepted, or the exact message the value raised.

#include <string>

#include "model/kt_type.h"
#include "model/value_error.h"

namespace quillon::testing {

struct SetOutcome {
  bool accepted = false;
  std::string error;  // the ValueError's message; empty when none was raised
};

inline SetOutcome TrySetValue(KT_TYPE& value, const std::string& text) {
  try {
    return {value.SetValue(text), {}};
  } catch (const ValueError& e) {
    return {false, e.what()};
  }
}

}  // namespace quillon::testing
