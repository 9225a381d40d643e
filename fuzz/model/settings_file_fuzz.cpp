// Arbitrary bytes as a settings file: reading must never crash, writing back unchanged must give the
// same bytes (a 1251 file) or the same text in 1251 (a UTF-8 file), every duplicate reported must be a
// name the first occurrence of which is what is read, and what the model saves must load back to the
// same values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_tables.h"
#include "model/ini_document.h"
#include "model/text.h"
#include "model/value_error.h"

using namespace quillon;

namespace {

std::size_t LineCount(const std::string& bytes) {
  std::size_t lines = 0;
  for (const char c : bytes) lines += c == '\n';
  return lines + 1;
}

// Every line break of a saved file is CR LF.
bool OnlyWindowsLineEnds(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  IniDocument ini = IniDocument::FromBytes(bytes);
  if (ini.ReadAsUtf8()) {
    // Taken in as 1251: nothing but the encoding changed, so 1251 text decodes to the file's own.
    if (ini.ReplacedCharacters() == 0) {
      std::string text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
      fuzzing::Check(Cp1251ToUtf8(ini.ToBytes()) == text);
    }
  } else {
    fuzzing::Check(ini.ToBytes() == bytes);
  }
  for (const IniDocument::Duplicate& duplicate : ini.Duplicates()) {
    fuzzing::Check(duplicate.line >= 1 && static_cast<std::size_t>(duplicate.line) <= LineCount(bytes));
    fuzzing::Check(ini.HasSection(duplicate.section));
    if (!duplicate.key.empty()) fuzzing::Check(ini.Find(duplicate.section, duplicate.key).has_value());
  }

  const auto catalogue = fuzzing::Catalogue();
  const auto database = fuzzing::Database(catalogue.get());
  try {
    database->LoadFromIni(ini);
  } catch (const ValueError&) {
    // A rejected value stops the loading; what was read so far stays.
  }
  database->SaveToIni(ini);  // values the model holds can always be written
  ini.UseWindowsLineEndings();
  const std::string saved = ini.ToBytes();
  fuzzing::Check(OnlyWindowsLineEnds(saved));

  const IniDocument reread = IniDocument::FromBytes(saved);
  // 1251 bytes that happen to form UTF-8 are read as UTF-8: a file made of such text alone is the one
  // case the encoding cannot be told from the bytes.
  if (reread.ReadAsUtf8()) return 0;
  const auto again = fuzzing::Database(catalogue.get());
  again->LoadFromIni(reread);  // everything the model wrote is acceptable to it
  fuzzing::Check(fuzzing::Snapshot(*again) == fuzzing::Snapshot(*database));
  IniDocument resaved = reread;
  again->SaveToIni(resaved);
  fuzzing::Check(resaved.ToBytes() == saved);
  return 0;
}
