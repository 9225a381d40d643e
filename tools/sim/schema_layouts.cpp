// The device's objects as the schema builds them: a freshly assembled database, or one loaded from a
// settings file, turned into device lines.
#include <stdexcept>
#include <typeinfo>

#include "model/kt_file.h"
#include "model/kt_record.h"
#include "model/kt_table.h"
#include "model/text.h"
#include "object_layout.h"
#include "object_store.h"
#include "schema/database.h"
#include "schema/settings_file.h"

namespace quillon::sim {

namespace {

constexpr int kBuiltInConfigId = 58;

// Returns the configuration whose ConfigID equals kBuiltInConfigId, or DefaultConfiguration() when
// the list has no such entry.
const DeviceConfiguration& BuiltInConfiguration() {
  for (const auto& configuration : DeviceConfigurations()) {
    if (configuration.ConfigID == kBuiltInConfigId) return configuration;
  }
  return DefaultConfiguration();
}

// Converts the text to code page 1251; a value with no such encoding aborts building the layout
// with an exception.
std::string ToDevice(const std::string& utf8) {
  auto bytes = Utf8ToCp1251(utf8);
  if (!bytes) throw std::runtime_error("a value cannot be written in code page 1251: " + utf8);
  return *bytes;
}

ObjectLayout LayoutOf(const KT_TABLE& table) {
  ObjectLayout object{table.GetValue(), {}};
  // The table's own device line gives the defaults, so the device starts exactly where the program's
  // database starts.
  auto tokens = SplitDeviceLine(ToDevice(table.BuildDeviceLine()));
  // next walks the tokens of the table's device line. File records take no token, so the tokens
  // are consumed by the non-file records in order. If the line cannot be split, or runs out of
  // tokens, the record's own value is converted instead.
  std::size_t next = 0;
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD& record = *table.RecordAt(i);
    bool is_file = typeid(record.Value()) == typeid(KT_FILE);
    std::string value;
    if (!is_file) value = tokens && next < tokens->size() ? (*tokens)[next++] : ToDevice(record.GetValue());
    object.fields.push_back({record.Code(), is_file, value});
  }
  return object;
}

std::vector<ObjectLayout> LayoutsOf(const Database& database) {
  std::vector<ObjectLayout> objects;
  for (const KT_TABLE* table : database.LeafTables()) objects.push_back(LayoutOf(*table));
  objects.push_back(LayoutOf(*database.deviceInfo));
  objects.push_back(LayoutOf(*database.clock));
  return objects;
}

}  // namespace

std::vector<ObjectLayout> DefaultLayouts() {
  auto database = AssembleDatabase("noname.qcf", BuiltInConfiguration());
  return LayoutsOf(*database);
}

std::vector<ObjectLayout> LayoutsFromSettingsFile(const std::string& path) {
  try {
    // Refusals are found before the database is opened. When the value belongs to a section, the
    // message names the section and key.
    if (auto refused = FirstRefusedValue(path)) {
      std::string where = refused->section.empty() ? "" : " [" + refused->section + "] " + refused->key + ": ";
      throw std::runtime_error("cannot load " + path + where + refused->what());
    }
    SilentPrompt quiet;  // every refusal was found above
    std::unique_ptr<Database> database;
    if (!OpenDatabaseFile(database, path, quiet) || !database) {
      throw std::runtime_error("cannot load " + path + ": " + kUnknownConfigurationMessage);
    }
    return LayoutsOf(*database);
  } catch (const FileError& error) {
    throw std::runtime_error(error.what());
  }
}

}  // namespace quillon::sim
