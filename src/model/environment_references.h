#pragma once
// Expands "%NAME%" references the way the user's stored TEMP setting needs them expanded.

#include <functional>
#include <optional>
#include <string>

namespace quillon {

// The value of an environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Repeatedly takes the first "%...%" pair, looks the name up (an unset name gives the empty text) and
// replaces every "%NAME%" of the text in one left-to-right pass, then starts again from the beginning.
// Each name is expanded once: a pair naming a variable that was already expanded is left as it stands,
// so a variable that refers to itself, directly or through others, cannot make this loop. The result
// is never longer than kMaxExpandedLength; an expansion that would exceed it is not made.
std::string ExpandEnvironmentReferences(std::string text, const EnvironmentLookup& lookup);
// The same with the process environment.
std::string ExpandEnvironmentReferences(const std::string& text);

inline constexpr std::size_t kMaxExpandedLength = 32767;

}  // namespace quillon
