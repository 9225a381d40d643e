/*
 * Builds the --dump JSON by string concatenation. It writes the objects in layout order with their
 * " geto " line, then the stored files keyed by field address, then the received firmware images,
 * then the clock offset and the two counters. Every text goes through Cp1251ToUtf8 and then
 * JsonString.
 */
#include "dump.h"

#include <cstdio>

#include "model/text.h"
#include "ymodem.h"

namespace quillon::sim {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

namespace {

std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

}  // namespace

std::string DumpJson(const ObjectStore& store, const DeviceRecord& record) {
  std::string out = "{\n  \"objects\": {";
  bool first = true;
  for (const auto& object : store.layouts()) {
    // A comma goes before every entry but the first, so no trailing comma is left and an empty
    // section stays "{\n  }".
    out += first ? "\n" : ",\n";
    first = false;
    // The dereference relies on every code coming from layouts(), which Layout always finds.
    out += "    " + JsonString(object.code) + ": " + JsonString(Cp1251ToUtf8(*store.ReadObject(object.code)));
  }
  out += "\n  },\n  \"files\": {";
  first = true;
  for (const auto& [address, file] : store.files()) {
    out += first ? "\n" : ",\n";
    first = false;
    // A file's CRC-32 is computed from its current data, while a firmware image uses the CRC
    // recorded when it was received.
    out += "    " + JsonString(address) + ": {\"name\": " + JsonString(Cp1251ToUtf8(file.name)) +
           ", \"size\": " + std::to_string(file.data.size()) + ", \"crc32\": \"" + Hex32(Crc32(file.data)) + "\"}";
  }
  out += "\n  },\n  \"firmware\": [";
  first = true;
  for (const auto& image : record.firmware) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"name\": " + JsonString(Cp1251ToUtf8(image.name)) + ", \"size\": " + std::to_string(image.size) +
           ", \"crc32\": \"" + Hex32(image.crc32) + "\"}";
  }
  out += "\n  ],\n";
  out += "  \"clock_offset_seconds\": " + std::to_string(store.clock_offset()) + ",\n";
  out += "  \"power_cycles\": " + std::to_string(record.power_cycles) + ",\n";
  out += "  \"full_resets\": " + std::to_string(record.full_resets) + "\n}\n";
  return out;
}

}  // namespace quillon::sim
