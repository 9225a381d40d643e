#pragma once
// What the device knows about its objects: for every object code, its fields in device-line order.
// Texts are code page 1251 bytes, as they travel on the line.

#include <string>
#include <vector>

namespace quillon::sim {

struct FieldLayout {
  std::string code;           // the record code: object code + this code addresses the field
  bool is_file = false;       // a voice-file field: never inside a " seto " line
  std::string default_value;  // its token on the device line (unused for files)
};

struct ObjectLayout {
  std::string code;
  std::vector<FieldLayout> fields;
  std::size_t LineFieldCount() const;
};

inline constexpr const char* kDeviceInfoCode = "90";
inline constexpr const char* kClockCode = "91";
inline constexpr const char* kSystemParametersCode = "0";

// The objects of a freshly assembled database of the built-in configuration.
std::vector<ObjectLayout> DefaultLayouts();
// The same objects with the values of a settings file; throws std::runtime_error with a readable
// message when the file cannot be read.
std::vector<ObjectLayout> LayoutsFromSettingsFile(const std::string& path);

}  // namespace quillon::sim
