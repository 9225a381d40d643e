#pragma once
// The settings file in memory. It is read whole, changed in memory and written back in one piece.
// Every line keeps its bytes and its own line ending; a written value replaces only the value part of
// its line, a new key goes after the last key of its section and a new section at the end. Whatever
// the program does not know (sections, keys, comments, blank lines) stays where and as it was, so a
// file read and written back unchanged is byte for byte the same.
//
// The file holds code page 1251; the accessors take and give UTF-8. A file that arrives in UTF-8 (a
// byte-order mark, or valid UTF-8 with multi-byte sequences, which 1251 Cyrillic text practically never
// is) is taken in as 1251 and says so, since it is written back in 1251. Section and key names are
// compared without regard to letter case; the first section and the first key of a name win, and every
// later one is listed among the duplicates. Blanks around names and values are not part of them.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillon {

class DiskCalls;

// A value (or name) that the file cannot hold: a character outside code page 1251, or a line break.
class IniError : public std::runtime_error {
 public:
  explicit IniError(const std::string& message) : std::runtime_error(message) {}
};

class IniDocument {
 public:
  // A section or key that is not read because an earlier one of the same name wins.
  struct Duplicate {
    std::string section;  // UTF-8, as spelled at the duplicate
    std::string key;      // empty for a whole duplicate section
    int line = 0;         // 1-based line of the duplicate in the file
  };

  IniDocument() = default;
  static IniDocument FromBytes(std::string_view bytes);
  std::string ToBytes() const;

  // The file was UTF-8 and is held (and written) as code page 1251.
  bool ReadAsUtf8() const { return readAsUtf8_; }
  // Characters of a UTF-8 file that code page 1251 cannot hold; each became "?".
  int ReplacedCharacters() const { return replacedCharacters_; }
  const std::vector<Duplicate>& Duplicates() const { return duplicates_; }
  // Every line ends in CR LF from now on (the last line keeps having none when it had none).
  void UseWindowsLineEndings();

  // Reads the whole file; false (and the reason in error) when it cannot be read.
  bool LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
  // Replaces the file at path in one durable piece (ReplaceFileDurably): a failed write never leaves
  // half a file, and a finished one survives a power loss.
  bool SaveFile(const std::filesystem::path& path, std::string* error = nullptr) const;
  bool SaveFile(const std::filesystem::path& path, DiskCalls& calls, std::string* error = nullptr) const;

  bool HasSection(std::string_view section) const;
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key, const std::string& defaultValue) const;
  // A decimal integer, true when it is not 0; defaultValue when the key is missing or not a number.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // Raises IniError when the text cannot be stored (see IniError).
  void WriteString(std::string_view section, std::string_view key, std::string_view text);
  void WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  struct Line {
    std::string text;    // the bytes without the line ending
    std::string ending;  // "\r\n", "\n" or "" (the last line of a file without a final line break)
  };
  struct Section {
    bool hasHeader = false;  // false only for the lines before the first section
    bool isRead = true;      // false for a later section of a name that came before
    Line header;
    std::vector<Line> lines;
    std::unordered_map<std::string, std::size_t> keys;  // upper-case name -> first line with that key
  };

  void AddLine(std::string text, std::string ending, int lineNumber);
  const Section* FindSection(std::string_view section) const;
  Section& SectionForWriting(std::string_view section);
  const std::string& NewLineEnding() const;

  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // upper-case name -> first section
  std::vector<Duplicate> duplicates_;
  bool readAsUtf8_ = false;
  int replacedCharacters_ = 0;
};

}  // namespace quillon
