#pragma once
// The device's object store: the current device line of every object, the voice files held by file
// fields, the clock offset and the identity the device reports about itself.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "object_layout.h"

namespace quillon::sim {

struct StoredFile {
  std::string name;  // device file name, code page 1251
  std::string data;
};

struct DeviceIdentity {
  int model_code = 72;
  std::uint32_t serial_number = 2400117;
  std::string software_version = "2.14.03";
  std::uint32_t config_key = 0;
  std::uint64_t capacity_bytes = 8u * 1024u * 1024u;
};

// Splits a device line into its tokens: blanks separate them, a token that starts with "'" runs to the
// next "'" and may hold blanks (and any other byte). Returns nothing for an unterminated quote.
std::optional<std::vector<std::string>> SplitDeviceLine(std::string_view line);

enum StoreResult { kStoreOk = 0, kStoreBadObject = 2, kStoreBadValue = 3 };

class ObjectStore {
 public:
  using TimeSource = std::function<std::time_t()>;

  explicit ObjectStore(std::vector<ObjectLayout> layouts, TimeSource now = nullptr);

  struct FieldRef {
    const ObjectLayout* object = nullptr;
    std::size_t index = 0;
    const FieldLayout& field() const { return object->fields[index]; }
    std::string address() const { return object->code + field().code; }
  };

  bool HasObject(std::string_view code) const;
  // The object code followed by a record code; nothing when no object has such a field.
  std::optional<FieldRef> FindField(std::string_view address) const;

  // The " geto " payload: every field in order, file fields as {code:name:size} or {}.
  std::optional<std::string> ReadObject(std::string_view code) const;
  // A " seto " line: the non-file fields in order.
  StoreResult WriteObject(std::string_view code, std::string_view line);
  // The " getp " payload.
  std::optional<std::string> ReadField(const FieldRef& field) const;

  const StoredFile* File(const FieldRef& field) const;
  void SetFile(const FieldRef& field, StoredFile file);
  bool RemoveFile(const FieldRef& field);
  const std::map<std::string, StoredFile>& files() const { return files_; }

  void ResetToDefaults();  // a full reset: defaults everywhere, no files; the clock keeps running
  std::string ConsolePassword() const;
  void SetConsolePassword(std::string_view password);
  void SetClockOffset(std::int64_t seconds) { clock_offset_ = seconds; }
  std::int64_t clock_offset() const { return clock_offset_; }
  // The device clock's local date and time now.
  std::tm DeviceTime() const;
  DeviceIdentity& identity() { return identity_; }
  std::uint64_t UsedBytes() const;

  const std::vector<ObjectLayout>& layouts() const { return layouts_; }
  // Object code -> the stored line tokens of the non-file fields.
  std::string LineOf(const ObjectLayout& object) const;

 private:
  const ObjectLayout* Layout(std::string_view code) const;
  std::string ClockLine() const;
  StoreResult SetClock(const std::vector<std::string>& tokens);
  std::string DeviceInfoLine() const;
  std::string FileToken(const ObjectLayout& object, const FieldLayout& field) const;

  std::vector<ObjectLayout> layouts_;
  std::map<std::string, std::vector<std::string>, std::less<>> values_;  // all fields, files hold ""
  std::map<std::string, StoredFile> files_;                              // by field address
  TimeSource now_;
  std::int64_t clock_offset_ = 0;
  DeviceIdentity identity_;
};

}  // namespace quillon::sim
