// Arbitrary bytes as a settings file: reading must never crash, writing back unchanged must give the
// same bytes, and what the model saves must load back to the same values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_tables.h"
#include "model/ini_document.h"
#include "model/value_error.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  IniDocument ini = IniDocument::FromBytes(bytes);
  fuzzing::Check(ini.ToBytes() == bytes);

  const auto catalogue = fuzzing::Catalogue();
  const auto database = fuzzing::Database(catalogue.get());
  try {
    database->LoadFromIni(ini);
  } catch (const ValueError&) {
    // A rejected value stops the loading; what was read so far stays.
  }
  database->SaveToIni(ini);  // values the model holds can always be written
  const std::string saved = ini.ToBytes();

  const IniDocument reread = IniDocument::FromBytes(saved);
  const auto again = fuzzing::Database(catalogue.get());
  again->LoadFromIni(reread);  // everything the model wrote is acceptable to it
  fuzzing::Check(fuzzing::Snapshot(*again) == fuzzing::Snapshot(*database));
  IniDocument resaved = reread;
  again->SaveToIni(resaved);
  fuzzing::Check(resaved.ToBytes() == saved);
  return 0;
}
