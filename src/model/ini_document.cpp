#include "model/ini_document.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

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
  return ToUpper(Cp1251ToUtf8(Trim(bytes)));
}

bool IsComment(std::string_view trimmed) {
  return trimmed.front() == ';' || trimmed.front() == '#';
}

std::optional<std::string_view> SectionName(std::string_view text) {
  const std::string_view trimmed = Trim(text);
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

std::string_view ValueOf(std::string_view text) {
  return text.substr(text.find('=') + 1);
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string Encode(std::string_view text, std::string_view what) {
  std::optional<std::string> bytes = Utf8ToCp1251(text);
  if (!bytes || HasLineBreak(text)) {
    throw IniError("Недопустимый символ в файле настроек: " + std::string(what));
  }
  return *std::move(bytes);
}

std::string EncodeName(std::string_view name, bool isKey) {
  std::string bytes = Encode(name, name);
  const bool readsBack = !bytes.empty() && Trim(bytes).size() == bytes.size() &&
                         (!isKey || (bytes.find('=') == std::string::npos && !IsComment(bytes)));
  if (!readsBack) throw IniError("Недопустимое имя в файле настроек: " + std::string(name));
  return bytes;
}

}  // namespace

IniDocument IniDocument::FromBytes(std::string_view bytes) {
  IniDocument document;
  while (!bytes.empty()) {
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
    document.AddLine(std::string(line), std::string(ending));
  }
  return document;
}

void IniDocument::AddLine(std::string text, std::string ending) {
  if (const std::optional<std::string_view> name = SectionName(text)) {
    sectionIndex_.try_emplace(FileNameKey(*name), sections_.size());
    Section& section = sections_.emplace_back();
    section.hasHeader = true;
    section.header = {std::move(text), std::move(ending)};
    return;
  }
  if (sections_.empty()) sections_.emplace_back();  // lines before the first section
  Section& section = sections_.back();
  if (section.hasHeader) {
    if (const std::optional<std::string_view> key = KeyOf(text)) {
      section.keys.try_emplace(FileNameKey(*key), section.lines.size());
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

bool IniDocument::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  if (!in || in.bad() || std::filesystem::is_directory(path)) {
    if (error) *error = "cannot read " + path.string();
    return false;
  }
  *this = FromBytes(content.str());
  return true;
}

bool IniDocument::SaveFile(const std::filesystem::path& path, std::string* error) const {
  std::filesystem::path temporary = path;
  temporary += ".~saving";
  const std::string bytes = ToBytes();
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      if (error) *error = "cannot write " + path.string();
      return false;
    }
  }
  std::error_code renameError;
  std::filesystem::rename(temporary, path, renameError);
  if (renameError) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (error) *error = "cannot write " + path.string() + ": " + renameError.message();
    return false;
  }
  return true;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view section) const {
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
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
  return number != 0;
}

const std::string& IniDocument::NewLineEnding() const {
  static const std::string kWindows = "\r\n";
  for (const Section& section : sections_) {
    if (section.hasHeader && !section.header.ending.empty()) return section.header.ending;
    for (const Line& line : section.lines) {
      if (!line.ending.empty()) return line.ending;
    }
  }
  return kWindows;
}

IniDocument::Section& IniDocument::SectionForWriting(std::string_view section) {
  std::string header = "[" + EncodeName(section, false) + "]";
  const std::string upper = ToUpper(section);
  if (const auto found = sectionIndex_.find(upper); found != sectionIndex_.end()) return sections_[found->second];

  const std::string ending = NewLineEnding();
  if (!sections_.empty()) {
    Section& last = sections_.back();
    Line& lastLine = last.lines.empty() ? last.header : last.lines.back();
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
  std::string keyBytes = EncodeName(key, true);
  const std::string valueBytes = Encode(text, std::string(section) + "/" + std::string(key));
  Section& target = SectionForWriting(section);
  const std::string upperKey = ToUpper(key);

  if (const auto found = target.keys.find(upperKey); found != target.keys.end()) {
    std::string& line = target.lines[found->second].text;
    line.replace(line.find('=') + 1, std::string::npos, valueBytes);
    return;
  }

  // After the last key of the section, so that comments and blank lines at its end stay there.
  std::size_t position = 0;
  for (const auto& [name, index] : target.keys) position = std::max(position, index + 1);
  Line& previous = position == 0 ? target.header : target.lines[position - 1];
  if (previous.ending.empty()) previous.ending = NewLineEnding();
  target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(position),
                      {keyBytes + "=" + valueBytes, NewLineEnding()});
  target.keys.emplace(upperKey, position);
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace quillon
