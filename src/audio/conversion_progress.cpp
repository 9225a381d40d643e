/*
 * Formats a progress line into a 96-byte buffer and passes it to the callback, if there is one.
 */
#include "audio/conversion_progress.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quillon {

void SayProgress(const ConversionProgress& progress, const char* format, long long a, long long b) {
  if (!progress) return;
  std::array<char, 96> text{};
  const int length = std::snprintf(text.data(), text.size(), format, a, b);
  // A longer result is cut to 95 characters.
  if (length > 0) progress(std::string_view(text.data(), std::min<std::size_t>(length, text.size() - 1)));
}

}  // namespace quillon
