#pragma once
// Databases for the configuration check and the call flow, built field by field and saved with their
// voice files into a private folder, so that the file, the check and quillon-cli see the same thing.

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "schema/database.h"

namespace quillon::test {

class LintFolder {
 public:
  LintFolder();
  ~LintFolder();
  LintFolder(const LintFolder&) = delete;
  LintFolder& operator=(const LintFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// (table, key, stored text)
using FieldValues = std::vector<std::tuple<std::string, std::string, std::string>>;

// A fresh database for file, with the values set through the records (each must be accepted).
std::unique_ptr<Database> DatabaseWith(const std::filesystem::path& file, const FieldValues& values);

// A 16-bit mono 8000 Hz WAV of the given length in the voice folder of table's field.
void WriteVoiceFile(const Database& database, const std::string& table, const std::string& key, const std::string& name,
                    double seconds);
// Bytes that are no WAV file at all, under the same rule.
void WriteBrokenVoiceFile(const Database& database, const std::string& table, const std::string& key,
                          const std::string& name);

// One of each fault the check knows, each in exactly one place (see the .cpp for which is where), saved
// to file with its voice files. deviceFreeBytes for the too-long file: kFaultyDeviceFreeBytes.
std::unique_ptr<Database> MakeFaultyDatabase(const std::filesystem::path& file);
inline constexpr long long kFaultyDeviceFreeBytes = 4000;  // one second of speech

// The call-flow fixture: day menu 0 (operator on time-out, menu 1, a transfer, a mailbox, repeat), menu 1
// and menu 2 below it, night menu 3 (mailbox on time-out) and menu 4, configured but reached by nothing.
std::unique_ptr<Database> MakeFlowDatabase(const std::filesystem::path& file);

}  // namespace quillon::test
