/*
 * Keeps an INI file as sections of lines, each with its text and original line ending, so ToBytes
 * gives the file back with only the edits changed. Lines are held in code page 1251: a UTF-8 file
 * is converted while it is read, and no byte order mark is written back. Lookups go through
 * upper-cased UTF-8 names that map to the first section and key of each name; later duplicates
 * stay in the text and are only reported. Writes encode their UTF-8 arguments and throw IniError
 * before anything changes.
 */
#include "model/ini_document.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/durable_file.h"
#include "model/text.h"

namespace quillon {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The name under which a section or key is looked up: upper case, from 1251 bytes.
std::string FileNameKey(std::string_view bytes) {
  // Stored names are UTF-8 in upper case, so lookups only upper-case the caller's UTF-8 name.
  return ToUpper(Cp1251ToUtf8(Trim(bytes)));
}

bool IsComment(std::string_view trimmed) {
  // The text must not be empty; every caller checks this first.
  return trimmed.front() == ';' || trimmed.front() == '#';
}

std::optional<std::string_view> SectionName(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  // Example: "[ Main ]" gives "Main"; "[]" passes and gives an empty name.
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

// The key of a "key=value" line; nothing for comments, blank lines and lines without "=".
std::optional<std::string_view> KeyOf(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty() || IsComment(trimmed)) return std::nullopt;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(text.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return key;
}

// The value of a "key=value" line without the blanks around it; a quoted text keeps what its quotes hold.
std::string_view ValueOf(std::string_view text) {
  // Called only for lines KeyOf accepted, so "=" is always present.
  return Trim(text.substr(text.find('=') + 1));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A file of plain ASCII bytes reads the same either way, so it is not marked as UTF-8.
bool HasMultiByteSequence(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// One line of a UTF-8 file in code page 1251; a character 1251 cannot hold becomes "?".
std::string Utf8LineToCp1251(std::string_view line, int& replaced) {
  // The whole line is tried at once. Only a line with a character outside 1251 goes character by
  // character, and each replaced character is counted.
  if (std::optional<std::string> bytes = Utf8ToCp1251(line)) return *std::move(bytes);
  std::string result;
  for (const char32_t ch : DecodeUtf8(line)) {
    if (std::optional<std::string> bytes = Utf8ToCp1251(EncodeUtf8(ch))) {
      result += *bytes;
    } else {
      result += '?';
      ++replaced;
    }
  }
  return result;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string Encode(std::string_view text, std::string_view what) {
  std::optional<std::string> bytes = Utf8ToCp1251(text);
  // A line break in a value would split it into separate lines when the file is read back.
  if (!bytes || HasLineBreak(text)) {
    throw IniError("Недопустимый символ в файле настроек: " + std::string(what));
  }
  return *std::move(bytes);
}

std::string EncodeName(std::string_view name, bool isKey) {
  std::string bytes = Encode(name, name);
  // A name that could not be found again is refused. That covers an empty name, a name with blanks
  // at its ends (Trim would drop them), and a key that holds "=" (the line would split there) or
  // starts like a comment.
  const bool readsBack = !bytes.empty() && Trim(bytes).size() == bytes.size() &&
                         (!isKey || (bytes.find('=') == std::string::npos && !IsComment(bytes)));
  if (!readsBack) throw IniError("Недопустимое имя в файле настроек: " + std::string(name));
  return bytes;
}

}  // namespace

IniDocument IniDocument::FromBytes(std::string_view bytes) {
  IniDocument document;
  // The byte order mark is dropped and not written back.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    bytes.remove_prefix(kByteOrderMark.size());
    document.readAsUtf8_ = true;
  } else {
    document.readAsUtf8_ = HasMultiByteSequence(bytes) && IsValidUtf8(bytes);
  }
  int lineNumber = 0;
  while (!bytes.empty()) {
    // Lines split at "\n", and a "\r" before it becomes part of the ending. A last line without a
    // newline keeps an empty ending, so ToBytes reproduces the bytes.
    const std::size_t newline = bytes.find('\n');
    std::string_view line = bytes.substr(0, newline);
    std::string_view ending;
    if (newline == std::string_view::npos) {
      bytes = {};
    } else {
      bytes.remove_prefix(newline + 1);
      ending = "\n";
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
        ending = "\r\n";
      }
    }
    std::string text = document.readAsUtf8_ ? Utf8LineToCp1251(line, document.replacedCharacters_) : std::string(line);
    document.AddLine(std::move(text), std::string(ending), ++lineNumber);
  }
  return document;
}

void IniDocument::AddLine(std::string text, std::string ending, int lineNumber) {
  if (const std::optional<std::string_view> name = SectionName(text)) {
    // A repeated section keeps its bytes but gets no index, so lookups and writes go to the first
    // one.
    const bool first = sectionIndex_.try_emplace(FileNameKey(*name), sections_.size()).second;
    if (!first) duplicates_.push_back({Cp1251ToUtf8(*name), "", lineNumber});
    Section& section = sections_.emplace_back();
    section.isRead = first;
    section.hasHeader = true;
    section.header = {std::move(text), std::move(ending)};
    return;
  }
  if (sections_.empty()) sections_.emplace_back();  // lines before the first section
  Section& section = sections_.back();
  // Lines before the first header are kept but never indexed as keys.
  if (section.hasHeader) {
    if (const std::optional<std::string_view> key = KeyOf(text)) {
      // The value is the key line's index in lines; the first line of a key wins.
      const bool added = section.keys.try_emplace(FileNameKey(*key), section.lines.size()).second;
      // Keys of a duplicate section are never read: the section itself is what gets reported.
      if (!added && section.isRead) {
        // The header passed SectionName when it was added, so it parses again here.
        duplicates_.push_back({Cp1251ToUtf8(*SectionName(section.header.text)), Cp1251ToUtf8(*key), lineNumber});
      }
    }
  }
  section.lines.push_back({std::move(text), std::move(ending)});
}

std::string IniDocument::ToBytes() const {
  std::string bytes;
  for (const Section& section : sections_) {
    if (section.hasHeader) bytes += section.header.text + section.header.ending;
    for (const Line& line : section.lines) bytes += line.text + line.ending;
  }
  return bytes;
}

void IniDocument::UseWindowsLineEndings() {
  for (Section& section : sections_) {
    // A line without an ending, the last one of a file lacking a final newline, stays without one.
    if (!section.header.ending.empty()) section.header.ending = "\r\n";
    for (Line& line : section.lines) {
      if (!line.ending.empty()) line.ending = "\r\n";
    }
  }
}

bool IniDocument::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  // A failed open, a failed read and a path naming a folder all give the same message.
  if (!in || in.bad() || std::filesystem::is_directory(path)) {
    if (error) *error = "cannot read " + path.string();
    return false;
  }
  *this = FromBytes(content.str());
  return true;
}

bool IniDocument::SaveFile(const std::filesystem::path& path, std::string* error) const {
  return SaveFile(path, RealDiskCalls(), error);
}

bool IniDocument::SaveFile(const std::filesystem::path& path, DiskCalls& calls, std::string* error) const {
  return ReplaceFileDurably(path, ToBytes(), error, calls);
}

const IniDocument::Section* IniDocument::FindSection(std::string_view section) const {
  // The name is only upper-cased: callers pass UTF-8, the form the index holds.
  const auto found = sectionIndex_.find(ToUpper(Trim(section)));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

bool IniDocument::HasSection(std::string_view section) const {
  return FindSection(section) != nullptr;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (!found) return std::nullopt;
  const auto line = found->keys.find(ToUpper(Trim(key)));
  if (line == found->keys.end()) return std::nullopt;
  return Cp1251ToUtf8(ValueOf(found->lines[line->second].text));
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    const std::string& defaultValue) const {
  return Find(section, key).value_or(defaultValue);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  const std::optional<std::string> text = Find(section, key);
  if (!text) return defaultValue;
  std::string_view digits = Trim(*text);
  // Examples: "1", "+1" and "-3" give true, and "0" gives false. "yes", "1x", an empty value or a
  // number too big for long long give the default.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
  return number != 0;
}

const std::string& IniDocument::NewLineEnding() const {
  static const std::string kWindows = "\r\n";
  // The first ending in the file is used, so new lines match its style. A file with none (empty,
  // or one line without a newline) gets "\r\n".
  for (const Section& section : sections_) {
    if (section.hasHeader && !section.header.ending.empty()) return section.header.ending;
    for (const Line& line : section.lines) {
      if (!line.ending.empty()) return line.ending;
    }
  }
  return kWindows;
}

IniDocument::Section& IniDocument::SectionForWriting(std::string_view section) {
  // The name is encoded before anything is looked up or added, so a bad name throws with the
  // document unchanged.
  std::string header = "[" + EncodeName(section, false) + "]";
  // This matches what FileNameKey gives for names read from the file. EncodeName has already
  // refused blanks at the ends, which FileNameKey would trim.
  const std::string upper = ToUpper(section);
  if (const auto found = sectionIndex_.find(upper); found != sectionIndex_.end()) return sections_[found->second];

  const std::string ending = NewLineEnding();
  if (!sections_.empty()) {
    Section& last = sections_.back();
    Line& lastLine = last.lines.empty() ? last.header : last.lines.back();
    // The file's last line may lack a newline; it gets one so the new header starts on a line of
    // its own.
    if (lastLine.ending.empty()) lastLine.ending = ending;
    if (!Trim(lastLine.text).empty()) last.lines.push_back({"", ending});  // a blank line between sections
  }
  sectionIndex_.emplace(upper, sections_.size());
  Section& added = sections_.emplace_back();
  added.hasHeader = true;
  added.header = {std::move(header), ending};
  return added;
}

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view text) {
  // Key and value are encoded before SectionForWriting, so a refused text throws before a new
  // section is appended.
  std::string keyBytes = EncodeName(key, true);
  const std::string valueBytes = Encode(text, std::string(section) + "/" + std::string(key));
  Section& target = SectionForWriting(section);
  const std::string upperKey = ToUpper(key);

  if (const auto found = target.keys.find(upperKey); found != target.keys.end()) {
    // The blanks after "=" stay; a value that is already there leaves its line as it is.
    std::string& line = target.lines[found->second].text;
    if (ValueOf(line) == valueBytes) return;
    // The text from the first non-blank after "=" to the end is replaced: "Port = 3" with value
    // "5" becomes "Port = 5".
    std::size_t start = line.find('=') + 1;
    while (start < line.size() && IsBlank(line[start])) ++start;
    line.replace(start, std::string::npos, valueBytes);
    return;
  }

  // After the last key of the section, so that comments and blank lines at its end stay there.
  std::size_t position = 0;
  // Every indexed key lies before position, so the insert shifts no index the map holds. Only
  // unindexed lines, such as duplicate keys and comments, move.
  for (const auto& [name, index] : target.keys) position = std::max(position, index + 1);
  Line& previous = position == 0 ? target.header : target.lines[position - 1];
  if (previous.ending.empty()) previous.ending = NewLineEnding();
  target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(position),
                      {keyBytes + "=" + valueBytes, NewLineEnding()});
  target.keys.emplace(upperKey, position);
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  // Written as "1" or "0", which ReadBool reads back.
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace quillon
