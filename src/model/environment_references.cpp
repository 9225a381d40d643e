/*
 * Expands %NAME% references by repeated whole-text replacement. An unset variable expands to the
 * empty text.
 */
#include "model/environment_references.h"

#include <cstdlib>
#include <set>

namespace quillon {
namespace {

std::size_t CountOccurrences(const std::string& text, const std::string& pattern) {
  std::size_t count = 0;
  // The search resumes after each match, so occurrences never overlap: "%A%A%" holds one "%A%".
  for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + pattern.size())) {
    ++count;
  }
  return count;
}

std::string ReplaceAll(const std::string& text, const std::string& pattern, const std::string& replacement) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, from)) {
    result.append(text, from, at - from);
    result += replacement;
    from = at + pattern.size();
  }
  result.append(text, from);
  return result;
}

}  // namespace

std::string ExpandEnvironmentReferences(std::string text, const EnvironmentLookup& lookup) {
  std::set<std::string> expanded;
  std::size_t from = 0;
  while (true) {
    const std::size_t open = text.find('%', from);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string::npos) break;
    std::string name = text.substr(open + 1, close - open - 1);
    if (!expanded.insert(name).second) {
      from = close + 1;  // already expanded once: leave this reference alone
      continue;
    }
    const std::string reference = "%" + name + "%";
    const std::string value = lookup(name).value_or("");
    const std::size_t count = CountOccurrences(text, reference);
    // count is at least one, because the pair found at open is itself an occurrence. Dividing the
    // free room by count keeps the check clear of overflow. Example: a text 100 long, "%A%" twice,
    // a 1000-character value: each occurrence grows by 997, the room is (32767 - 100) / 2 = 16333,
    // so the expansion is made.
    if (value.size() > reference.size() &&
        (value.size() - reference.size()) > (kMaxExpandedLength - std::min(text.size(), kMaxExpandedLength)) / count) {
      // A refused expansion ends the whole loop; later references stay as written.
      break;
    }
    text = ReplaceAll(text, reference, value);
    // Restarting at 0 lets references brought in by the value be expanded too.
    from = 0;
  }
  return text;
}

std::string ExpandEnvironmentReferences(const std::string& text) {
  return ExpandEnvironmentReferences(text, [](const std::string& name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
  });
}

}  // namespace quillon
