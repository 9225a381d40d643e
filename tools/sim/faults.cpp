/*
 * Draws every random fault decision from the one seeded generator, and parses and serves the --err
 * injected errors.
 */
#include "faults.h"

#include <charconv>

namespace quillon::sim {

bool FaultDice::Chance(double probability) {
  // A non-positive probability returns without drawing, so a zero rate consumes nothing from the
  // generator's sequence.
  if (probability <= 0.0) return false;
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  return dist(rng_) < probability;
}

std::uint8_t FaultDice::Corrupt(std::uint8_t byte) {
  // XOR with a value from 1 to 255 is never zero, so the result always differs from the input.
  std::uniform_int_distribution<int> dist(1, 255);
  return static_cast<std::uint8_t>(byte ^ dist(rng_));
}

int FaultDice::Uniform(int low, int high) {
  std::uniform_int_distribution<int> dist(low, high);
  return dist(rng_);
}

namespace {

// The whole text must be an int: empty text or trailing characters give nothing.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// "21:5:3" gives object "21", code 5 and remaining 3, while "21:5" keeps remaining at -1. An empty
// object, a code outside 0..99, a count below 1, or an empty count as in "21:5:" is rejected.
std::optional<InjectedError> ParseInjectedError(std::string_view text) {
  auto first = text.find(':');
  if (first == std::string_view::npos || first == 0) return std::nullopt;
  InjectedError error;
  error.object = std::string(text.substr(0, first));
  std::string_view rest = text.substr(first + 1);
  auto second = rest.find(':');
  auto code = ParseInt(rest.substr(0, second));
  if (!code || *code < 0 || *code > 99) return std::nullopt;
  error.code = *code;
  if (second != std::string_view::npos) {
    auto count = ParseInt(rest.substr(second + 1));
    if (!count || *count < 1) return std::nullopt;
    error.remaining = *count;
  }
  return error;
}

void ErrorTable::Add(InjectedError error) {
  errors_.push_back(std::move(error));
}

std::optional<int> ErrorTable::Take(std::string_view object) {
  for (auto it = errors_.begin(); it != errors_.end(); ++it) {
    if (it->object != object) continue;
    int code = it->code;
    // Only counted entries decrement; one that reaches zero is erased, and the immediate return
    // avoids using the invalidated iterator. The first matching entry in insertion order wins.
    if (it->remaining > 0 && --it->remaining == 0) errors_.erase(it);
    return code;
  }
  return std::nullopt;
}

}  // namespace quillon::sim
