#pragma once
// The few JSON documents quillon-cli prints with --json: strings (UTF-8 as it is, control characters
// escaped), numbers, booleans, objects in the order their members were added, and arrays.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::cli {

std::string JsonQuote(const std::string& text);

class JsonObject {
 public:
  JsonObject& Add(const std::string& key, const std::string& value) { return AddRaw(key, JsonQuote(value)); }
  JsonObject& Add(const std::string& key, const char* value) { return AddRaw(key, JsonQuote(value)); }
  JsonObject& Add(const std::string& key, std::int64_t value) { return AddRaw(key, std::to_string(value)); }
  JsonObject& Add(const std::string& key, int value) { return AddRaw(key, std::to_string(value)); }
  JsonObject& Add(const std::string& key, bool value) { return AddRaw(key, value ? "true" : "false"); }
  JsonObject& AddNull(const std::string& key) { return AddRaw(key, "null"); }
  // value is a JSON text already (an object or an array).
  JsonObject& AddRaw(const std::string& key, const std::string& value);
  std::string Text() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

// items are JSON texts.
std::string JsonArray(const std::vector<std::string>& items);

}  // namespace quillon::cli
