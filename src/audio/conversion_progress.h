#pragma once
// The running commentary of a conversion ("Sampling rate: ...", "Progress: n%", "Total time: ...").
// A console program prints it as it comes; a windowed one passes no callback and nothing is shown.

#include <functional>
#include <string_view>

namespace quillon {

using ConversionProgress = std::function<void(std::string_view text)>;

// Formats a printf-style line with up to two integer arguments (%lld) and hands it to progress, if any.
void SayProgress(const ConversionProgress& progress, const char* format, long long a = 0, long long b = 0);

}  // namespace quillon
