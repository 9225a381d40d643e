// Arbitrary bytes as a device reply line (code page 1251, as the device sends it): parsing must never
// crash, and the line built from the parsed values must parse back to the same values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_tables.h"
#include "model/text.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line = Cp1251ToUtf8(std::string(reinterpret_cast<const char*>(data), size));
  const auto catalogue = fuzzing::Catalogue();
  const auto table = fuzzing::ValuesTable("T", catalogue.get());
  table->ParseDeviceLine(line);

  const auto again = fuzzing::ValuesTable("T", catalogue.get());
  // The voice file is not part of the built line; the device appends it as {x:name:y}.
  const std::string file = table->FindRecord("Greeting")->GetValue();
  again->ParseDeviceLine(table->BuildDeviceLine() + (file == "-" ? "{}" : "{1:" + file + ":0}"));
  fuzzing::Check(fuzzing::Snapshot(*again) == fuzzing::Snapshot(*table));
  return 0;
}
