/*
 * Keeps a vector of tokens for every object, one slot per layout field with file slots left empty,
 * plus a separate map of files keyed by object code followed by field code. Reads assemble a
 * device line from these tokens and put {code:name:size} in place of each file field. The clock
 * and device-info objects are computed on every read rather than stored. Writes split a line into
 * tokens and fill only the non-file slots, except for the clock object, whose tokens become an
 * offset from the time source. The constructor runs ResetToDefaults, so every layout object has a
 * value vector before any lookup by at().
 */
#include "object_store.h"

#include <charconv>
#include <cstdio>

namespace quillon::sim {

std::size_t ObjectLayout::LineFieldCount() const {
  std::size_t count = 0;
  for (const auto& field : fields) count += field.is_file ? 0 : 1;
  return count;
}

// "12 'a b' x" gives 12, 'a b' and x, with the quotes kept in the token. A quote inside a token
// also swallows blanks: ab'c d'e is one token. Runs of blanks are skipped, and an empty line gives
// no tokens.
std::optional<std::vector<std::string>> SplitDeviceLine(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    std::string token;
    while (at < line.size() && line[at] != ' ') {
      if (line[at] == '\'') {
        auto close = line.find('\'', at + 1);
        if (close == std::string_view::npos) return std::nullopt;
        token.append(line.substr(at, close - at + 1));
        at = close + 1;
      } else {
        token.push_back(line[at++]);
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

namespace {

std::optional<int> ParseDigits(std::string_view text) {
  // Accepts one or two characters only, and the whole text must parse.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ObjectStore::ObjectStore(std::vector<ObjectLayout> layouts, TimeSource now)
    : layouts_(std::move(layouts)), now_(now ? std::move(now) : TimeSource([] { return std::time(nullptr); })) {
  ResetToDefaults();
}

void ObjectStore::ResetToDefaults() {
  values_.clear();
  files_.clear();
  for (const auto& object : layouts_) {
    std::vector<std::string> values;
    for (const auto& field : object.fields) values.push_back(field.is_file ? std::string() : field.default_value);
    values_[object.code] = std::move(values);
  }
}

const ObjectLayout* ObjectStore::Layout(std::string_view code) const {
  for (const auto& object : layouts_) {
    if (object.code == code) return &object;
  }
  return nullptr;
}

bool ObjectStore::HasObject(std::string_view code) const {
  return Layout(code) != nullptr;
}

std::optional<ObjectStore::FieldRef> ObjectStore::FindField(std::string_view address) const {
  for (const auto& object : layouts_) {
    // The address must be longer than the object code so that a field code remains. Objects are
    // tried in layout order and the first match wins: with object "1" having field "23" and object
    // "12" having field "3", "123" resolves to whichever object comes first.
    if (address.size() <= object.code.size() || address.substr(0, object.code.size()) != object.code) continue;
    std::string_view rest = address.substr(object.code.size());
    for (std::size_t i = 0; i < object.fields.size(); ++i) {
      if (object.fields[i].code == rest) return FieldRef{&object, i};
    }
  }
  return std::nullopt;
}

std::string ObjectStore::FileToken(const ObjectLayout& object, const FieldLayout& field) const {
  auto it = files_.find(object.code + field.code);
  if (it == files_.end()) return "{}";
  // With field code "05", a stored file gives {05:name:size in bytes}; with no stored file it
  // gives {}.
  return "{" + field.code + ":" + it->second.name + ":" + std::to_string(it->second.data.size()) + "}";
}

std::string ObjectStore::LineOf(const ObjectLayout& object) const {
  const auto& values = values_.at(object.code);
  std::string line;
  for (std::size_t i = 0; i < object.fields.size(); ++i) {
    // File fields are skipped, and every token, including the last, is followed by a blank.
    if (object.fields[i].is_file) continue;
    line += values[i];
    line += ' ';
  }
  return line;
}

std::optional<std::string> ObjectStore::ReadObject(std::string_view code) const {
  const ObjectLayout* object = Layout(code);
  if (!object) return std::nullopt;
  // The clock and device-info objects are built live from the clock and identity; their stored
  // values are not used here.
  if (code == kClockCode) return ClockLine();
  if (code == kDeviceInfoCode) return DeviceInfoLine();
  const auto& values = values_.at(object->code);
  std::string line;
  for (std::size_t i = 0; i < object->fields.size(); ++i) {
    // Unlike LineOf, this puts blanks only between fields and includes file tokens.
    if (!line.empty()) line += ' ';
    line += object->fields[i].is_file ? FileToken(*object, object->fields[i]) : values[i];
  }
  return line;
}

StoreResult ObjectStore::WriteObject(std::string_view code, std::string_view line) {
  const ObjectLayout* object = Layout(code);
  // Device info cannot be written and reports the same result as an unknown object.
  if (!object || code == kDeviceInfoCode) return kStoreBadObject;
  auto tokens = SplitDeviceLine(line);
  // An unterminated quote or a token count other than the number of non-file fields is a bad
  // value. SetClock reads three tokens from this vector.
  if (!tokens || tokens->size() != object->LineFieldCount()) return kStoreBadValue;
  if (code == kClockCode) return SetClock(*tokens);
  auto& values = values_[object->code];
  std::size_t next = 0;
  for (std::size_t i = 0; i < object->fields.size(); ++i) {
    // next advances only over non-file fields, so token k lands in the k-th non-file slot.
    if (!object->fields[i].is_file) values[i] = (*tokens)[next++];
  }
  return kStoreOk;
}

std::optional<std::string> ObjectStore::ReadField(const FieldRef& field) const {
  if (field.field().is_file) return FileToken(*field.object, field.field());
  if (field.object->code == kClockCode || field.object->code == kDeviceInfoCode) {
    // For computed objects, the field index picks a token of the freshly built line; when it is
    // out of range, the stored value is returned instead.
    auto tokens = SplitDeviceLine(*ReadObject(field.object->code));
    if (tokens && field.index < tokens->size()) return (*tokens)[field.index];
  }
  return values_.at(field.object->code)[field.index];
}

const StoredFile* ObjectStore::File(const FieldRef& field) const {
  auto it = files_.find(field.address());
  return it == files_.end() ? nullptr : &it->second;
}

void ObjectStore::SetFile(const FieldRef& field, StoredFile file) {
  files_[field.address()] = std::move(file);
}

bool ObjectStore::RemoveFile(const FieldRef& field) {
  return files_.erase(field.address()) > 0;
}

// Sums the sizes of all stored files; DeviceInfoLine derives the free space from this sum.
std::uint64_t ObjectStore::UsedBytes() const {
  std::uint64_t used = 0;
  for (const auto& [address, file] : files_) used += file.data.size();
  return used;
}

std::string ObjectStore::ConsolePassword() const {
  const ObjectLayout* object = Layout(kSystemParametersCode);
  if (!object || object->fields.empty()) return {};
  // The console password is the first field of the system-parameters object; it is empty when that
  // object is missing or has no fields.
  return values_.at(object->code)[0];
}

void ObjectStore::SetConsolePassword(std::string_view password) {
  const ObjectLayout* object = Layout(kSystemParametersCode);
  if (object && !object->fields.empty()) values_[object->code][0] = std::string(password);
}

std::tm ObjectStore::DeviceTime() const {
  // Device time is the source time plus the offset, broken down in local time.
  std::time_t t = now_() + static_cast<std::time_t>(clock_offset_);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string ObjectStore::ClockLine() const {
  std::tm tm = DeviceTime();
  char text[32];
  // Writes two-digit day, month and year, a blank, two-digit hour and minute, a blank, then
  // two-digit seconds.
  std::snprintf(text, sizeof text, "%02d%02d%02d %02d%02d %02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

StoreResult ObjectStore::SetClock(const std::vector<std::string>& tokens) {
  const std::string& date = tokens[0];
  const std::string& time = tokens[1];
  auto seconds = ParseDigits(tokens[2]);
  // The date token must be six characters and the time token four.
  if (date.size() != 6 || time.size() != 4 || !seconds) return kStoreBadValue;
  auto day = ParseDigits(date.substr(0, 2)), month = ParseDigits(date.substr(2, 2)),
       year = ParseDigits(date.substr(4, 2)), hour = ParseDigits(time.substr(0, 2)),
       minute = ParseDigits(time.substr(2, 2));
  if (!day || !month || !year || !hour || !minute) return kStoreBadValue;
  if (*seconds > 59 || *hour > 23 || *minute > 59 || *month < 1 || *month > 12 || *day < 1) return kStoreBadValue;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Treats a year as leap when it divides by 4, which holds across 2000..2099 since tm_year is 100
  // plus the two digits. The table allows 29 February, and the second test rejects it in other
  // years.
  bool leap = (*year % 4) == 0;  // years 2000..2099
  if (*day > kDays[*month - 1] || (*month == 2 && !leap && *day > 28)) return kStoreBadValue;
  std::tm tm{};
  tm.tm_mday = *day;
  tm.tm_mon = *month - 1;
  tm.tm_year = 100 + *year;
  tm.tm_hour = *hour;
  tm.tm_min = *minute;
  tm.tm_sec = *seconds;
  // -1 lets mktime decide whether daylight saving time applies.
  tm.tm_isdst = -1;
  std::time_t wanted = mktime(&tm);
  if (wanted == static_cast<std::time_t>(-1)) return kStoreBadValue;
  // Only the difference is kept, so the clock keeps running: a wanted time one hour ahead of the
  // source stores 3600, and later reads return the source time plus 3600.
  clock_offset_ = static_cast<std::int64_t>(wanted) - static_cast<std::int64_t>(now_());
  return kStoreOk;
}

std::string ObjectStore::DeviceInfoLine() const {
  const ObjectLayout* object = Layout(kDeviceInfoCode);
  std::string config_id = "58";
  // The configuration id is the fourth field's layout default, not its stored value, and "58" when
  // the layout has fewer fields.
  if (object && object->fields.size() > 3) config_id = object->fields[3].default_value;
  std::uint64_t used = UsedBytes();
  // Free space clamps at zero when the files exceed capacity; with 8 MiB capacity (8388608) and
  // 1000 bytes used it is 8387608.
  std::uint64_t free_bytes = used >= identity_.capacity_bytes ? 0 : identity_.capacity_bytes - used;
  return std::to_string(identity_.model_code) + " " + std::to_string(identity_.serial_number) + " '" +
         identity_.software_version + "' " + config_id + " " + std::to_string(identity_.config_key) + " " +
         std::to_string(free_bytes);
}

}  // namespace quillon::sim
