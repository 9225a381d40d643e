/*
 * Converts between a table's records and the one-line form the device uses, with one field per
 * record in record order. Exact KT_STR values are quoted, exact KT_FILE values are voice files in
 * braces that BuildDeviceLine leaves out, and any other value is a blank-free word.
 * SplitDeviceLine is the strict reader behind CheckDeviceLine and WritableFieldsOf;
 * ParseDeviceLine is lenient and sets whatever it finds.
 */
#include <typeinfo>
#include <utility>

#include "model/kt_file.h"
#include "model/kt_str.h"
#include "model/kt_table.h"

namespace quillon {
namespace {

// Blanks, line breaks and other control characters around the tokens of a reply.
void TrimBlanks(std::string& text) {
  // Every byte up to the blank counts. UTF-8 sequence bytes are above 0x7F and stay.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t first = 0;
  while (first < text.size() && isBlank(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && isBlank(text[last - 1])) --last;
  text = text.substr(first, last - first);
}

// The text between the first opening mark and the next closing mark; both marks and everything before
// them are taken off the text. Empty when there is no closing mark (the text then keeps what follows
// the opening mark).
std::string TakeEnclosed(std::string& text, char open, char close) {
  // Without an opening mark nothing is cut, and the closing mark is searched from the front.
  if (const std::size_t start = text.find(open); start != std::string::npos) text.erase(0, start + 1);
  const std::size_t end = text.find(close);
  if (end == std::string::npos) return {};
  std::string token = text.substr(0, end);
  text.erase(0, end + 1);
  return token;
}

std::string TakeWord(std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::exchange(text, {});
  std::string token = text.substr(0, blank);
  // The blank stays on the text for the caller to trim or check.
  text.erase(0, blank);
  return token;
}

// The device names a voice file "x:name.ext:y"; the messages folder keeps name.wav.
std::string LocalVoiceFileName(std::string token) {
  // "3:msg.pcm:100" loses "3:", then ":100", then ".pcm", and becomes "msg.wav". A name whose last
  // dot precedes a slash keeps its dots.
  if (const std::size_t colon = token.find(':'); colon != std::string::npos) token.erase(0, colon + 1);
  if (const std::size_t colon = token.find(':'); colon != std::string::npos) token.erase(colon);
  const std::size_t dot = token.find_last_of(".\\/");
  if (dot != std::string::npos && token[dot] == '.') token.erase(dot);
  return token + ".wav";
}

bool IsExactly(const KT_TYPE& value, const std::type_info& type) {
  // Exact type only, so a subclass of KT_STR or KT_FILE is handled as a plain word.
  return typeid(value) == type;
}

}  // namespace

std::string KT_TABLE::BuildDeviceLine() const {
  std::string line;
  for (const Entry& entry : records_) {
    const KT_TYPE& value = entry.record->Value();
    if (IsExactly(value, typeid(KT_FILE))) continue;
    // A number 12 and a text ab give "12 'ab' ", since KT_STR's GetValue already holds the quotes.
    line += value.GetValue() + " ";
  }
  return line;
}

bool KT_TABLE::CheckDeviceLine(const std::string& text, std::string* problem) const {
  return SplitDeviceLine(text, problem).has_value();
}

std::optional<std::string> KT_TABLE::WritableFieldsOf(const std::string& text) const {
  const std::optional<std::vector<std::string>> fields = SplitDeviceLine(text, nullptr);
  if (!fields) return std::nullopt;
  std::string line;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    // The raw fields, quotes kept, are laid out as BuildDeviceLine lays them out, so the two
    // strings compare directly.
    if (!IsExactly(records_[i].record->Value(), typeid(KT_FILE))) line += (*fields)[i] + " ";
  }
  return line;
}

std::optional<std::vector<std::string>> KT_TABLE::SplitDeviceLine(const std::string& text, std::string* problem) const {
  std::vector<std::string> fields;
  auto refuse = [&](const Entry* entry, const std::string& why) -> std::optional<std::vector<std::string>> {
    if (problem) *problem = (entry ? entry->record->Name() + ": " : std::string()) + why;
    return std::nullopt;
  };
  std::string rest = text;
  TrimBlanks(rest);
  bool first = true;
  for (const Entry& entry : records_) {
    if (!first) {
      // After the first field, exactly one blank and then a non-blank must follow. TrimBlanks
      // removed any trailing blank, so a short rest means a missing field.
      if (rest.size() < 2 || rest[0] != ' ' || rest[1] == ' ') return refuse(&entry, "поле отсутствует");
      rest.erase(0, 1);
    }
    first = false;
    const KT_TYPE& value = entry.record->Value();
    std::string token;
    if (IsExactly(value, typeid(KT_FILE)) || IsExactly(value, typeid(KT_STR))) {
      const bool file = IsExactly(value, typeid(KT_FILE));
      const char open = file ? '{' : '\'';
      const char close = file ? '}' : '\'';
      // The first closing mark after the opening one ends the field, so a quoted text holds no
      // quote. "{}" and "''" pass as empty fields.
      const std::size_t end = rest.empty() || rest[0] != open ? std::string::npos : rest.find(close, 1);
      if (end == std::string::npos) return refuse(&entry, "неверный формат поля");
      fields.push_back(rest.substr(0, end + 1));
      token = rest.substr(1, end - 1);
      rest.erase(0, end + 1);
      if (!rest.empty() && rest[0] != ' ') return refuse(&entry, "неверный формат поля");
      if (file && !token.empty()) {
        // code:name.ext:size
        const std::size_t colon = token.find(':');
        const std::size_t last = token.rfind(':');
        // A non-empty file field needs two different colons and no brace or quote inside.
        if (colon == std::string::npos || last == colon || token.find_first_of("{'", 0) != std::string::npos) {
          return refuse(&entry, "неверный формат поля");
        }
        token = LocalVoiceFileName(token);
      }
    } else {
      token = TakeWord(rest);
      if (token.empty() || token.find_first_of("'{}") != std::string::npos) {
        return refuse(&entry, "неверный формат поля");
      }
      fields.push_back(token);
    }
    if (!value.Accepts(token)) return refuse(&entry, "недопустимое значение " + token);
  }
  if (!rest.empty()) return refuse(nullptr, "лишние поля");
  return fields;
}

void KT_TABLE::ParseDeviceLine(const std::string& text) {
  std::string rest = text;
  for (const Entry& entry : records_) {
    // Trimming before each token also removes the blank TakeWord left. A missing field reaches
    // SetValue as an empty token.
    TrimBlanks(rest);
    const KT_TYPE& value = entry.record->Value();
    std::string token;
    if (IsExactly(value, typeid(KT_FILE))) {
      token = TakeEnclosed(rest, '{', '}');
      if (!token.empty()) token = LocalVoiceFileName(token);
    } else if (IsExactly(value, typeid(KT_STR))) {
      token = TakeEnclosed(rest, '\'', '\'');
    } else {
      token = TakeWord(rest);
    }
    entry.record->SetValue(token);
  }
}

}  // namespace quillon
