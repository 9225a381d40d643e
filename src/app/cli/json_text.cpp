/*
 * Builds JSON by joining strings. JsonQuote escapes one string, AddRaw appends a quoted key and a
 * finished value to the object's member list, and JsonArray wraps finished item texts in brackets.
 */
#include "app/cli/json_text.h"

#include <cstdio>

namespace quillon::cli {

std::string JsonQuote(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

JsonObject& JsonObject::AddRaw(const std::string& key, const std::string& value) {
  // A comma goes before every member except the first, so members_ never has a leading or trailing
  // comma.
  if (!members_.empty()) members_ += ",";
  members_ += JsonQuote(key) + ":" + value;
  return *this;
}

std::string JsonArray(const std::vector<std::string>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
  return text + "]";
}

}  // namespace quillon::cli
