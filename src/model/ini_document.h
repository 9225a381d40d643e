#pragma once
// The settings file in memory. It is read whole, changed in memory and written back in one piece.
// Every line keeps its bytes and its own line ending; a written value replaces only the value part of
// its line, a new key goes after the last key of its section and a new section at the end. Whatever
// the program does not know (sections, keys, comments, blank lines) stays where and as it was, so a
// file read and written back unchanged is byte for byte the same.
//
// The file holds code page 1251; the accessors take and give UTF-8. Section and key names are compared
// without regard to letter case; the first section and the first key of a name win.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillon {

// A value (or name) that the file cannot hold: a character outside code page 1251, or a line break.
class IniError : public std::runtime_error {
 public:
  explicit IniError(const std::string& message) : std::runtime_error(message) {}
};

class IniDocument {
 public:
  IniDocument() = default;
  static IniDocument FromBytes(std::string_view bytes);
  std::string ToBytes() const;

  // Reads the whole file; false (and the reason in error) when it cannot be read.
  bool LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
  // Writes the whole document to a temporary file beside path and renames it over path, so a failed
  // write never leaves half a file.
  bool SaveFile(const std::filesystem::path& path, std::string* error = nullptr) const;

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
    Line header;
    std::vector<Line> lines;
    std::unordered_map<std::string, std::size_t> keys;  // upper-case name -> first line with that key
  };

  void AddLine(std::string text, std::string ending);
  const Section* FindSection(std::string_view section) const;
  Section& SectionForWriting(std::string_view section);
  const std::string& NewLineEnding() const;

  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // upper-case name -> first section
};

}  // namespace quillon
