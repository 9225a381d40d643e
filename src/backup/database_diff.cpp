/*
 * Compares two settings databases field by field and produces the FieldDifference rows for
 * display. CompareDatabases walks the left side's leaf tables, matches each one on the right by
 * name, and reports tables found on only one side; CompareTables compares the records of a matched
 * pair. Voice-file fields are compared as VoiceFileEntry values. Each entry comes from the side's
 * voiceFiles map when it has one, and otherwise from the record's own value. ParseVoiceFileReply
 * turns a braced code:name:size text into such an entry.
 */
#include "backup/database_diff.h"

#include <algorithm>
#include <charconv>

#include "devicelink/file_commands.h"
#include "model/kt_file.h"

namespace quillon {
namespace {

// Shown for a missing value, and read as no file when a record's value holds it.
constexpr const char* kNoFile = "-";
constexpr const char* kTableField = "Таблица";

std::string Address(const KT_TABLE& table, const KT_RECORD& record) {
  // The table value joined with the record code forms the key into voiceFiles.
  return table.GetValue() + record.Code();
}

VoiceFileEntry EntryOf(const ComparedSide& side, const KT_TABLE& table, const KT_RECORD& record) {
  if (side.voiceFiles) {
    auto it = side.voiceFiles->find(Address(table, record));
    if (it != side.voiceFiles->end()) return it->second;
    // With a map, a record that is absent from it counts as no file.
    return {};
  }
  const std::string value = record.GetValue();
  // Without a map, the size is always unknown.
  return {value == kNoFile ? std::string() : value, std::nullopt};
}

std::string Display(const VoiceFileEntry& entry) {
  if (entry.name.empty()) return kNoFile;
  if (!entry.size) return entry.name;
  return entry.name + " (" + std::to_string(*entry.size) + " байт)";
}

bool SameVoiceFile(const VoiceFileEntry& a, const VoiceFileEntry& b, bool deviceForm) {
  // Two empty names are equal; only one empty name is a difference.
  if (a.name.empty() || b.name.empty()) return a.name.empty() == b.name.empty();
  // When either side reads from a map, both names pass through DeviceFileName before they are
  // compared.
  if (deviceForm ? DeviceFormOfVoiceFile(a.name) != DeviceFormOfVoiceFile(b.name) : a.name != b.name) return false;
  // A size known on only one side does not count as a difference.
  return !a.size || !b.size || *a.size == *b.size;
}

void CompareTables(const ComparedSide& left, const KT_TABLE& a, const ComparedSide& right, const KT_TABLE& b,
                   std::vector<FieldDifference>& out) {
  const bool deviceForm = left.voiceFiles || right.voiceFiles;
  for (int i = 0; i < a.RecordCount(); ++i) {
    const KT_RECORD& ra = *a.RecordAt(i);
    // Records whose value is a table are not compared here.
    if (ra.ValueAs<KT_TABLE>()) continue;
    const std::string key = a.KeyAt(i);
    // Records are matched by key rather than position; a key found only in b produces no row.
    const KT_RECORD* rb = b.FindRecord(key);
    FieldDifference difference{a.GetName(), a.GetDescription(), ra.Description(), key, {}, {}};
    if (!rb) {
      difference.left = ra.GetDisplayText();
      difference.right = kNoFile;
    } else if (ra.ValueAs<KT_FILE>()) {
      const VoiceFileEntry fa = EntryOf(left, a, ra);
      const VoiceFileEntry fb = EntryOf(right, b, *rb);
      if (SameVoiceFile(fa, fb, deviceForm)) continue;
      difference.left = Display(fa);
      difference.right = Display(fb);
    } else {
      if (ra.GetValue() == rb->GetValue()) continue;
      difference.left = ra.GetDisplayText();
      difference.right = rb->GetDisplayText();
    }
    out.push_back(std::move(difference));
  }
}

}  // namespace

std::vector<FieldDifference> CompareDatabases(const ComparedSide& left, const ComparedSide& right) {
  std::vector<FieldDifference> differences;
  for (const KT_TABLE* a : left.database.LeafTables()) {
    if (const KT_TABLE* b = right.database.FindTable(a->GetName())) {
      CompareTables(left, *a, right, *b, differences);
    } else {
      differences.push_back({a->GetName(), a->GetDescription(), kTableField, "", "есть", "нет"});
    }
  }
  // This second pass adds tables found only on the right; tables on both sides were handled above.
  for (const KT_TABLE* b : right.database.LeafTables()) {
    if (!left.database.FindTable(b->GetName())) {
      differences.push_back({b->GetName(), b->GetDescription(), kTableField, "", "нет", "есть"});
    }
  }
  return differences;
}

std::vector<std::string> TablesWithDifferences(const std::vector<FieldDifference>& differences) {
  std::vector<std::string> tables;
  for (const FieldDifference& difference : differences) {
    // Keeps the order of first appearance and drops duplicates.
    if (std::find(tables.begin(), tables.end(), difference.table) == tables.end()) tables.push_back(difference.table);
  }
  return tables;
}

std::string DeviceFormOfVoiceFile(const std::string& name) {
  return DeviceFileName(name);
}

VoiceFileEntry ParseVoiceFileReply(const std::string& payload) {
  std::string text = payload;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  // A trimmed text that is not in braces becomes the whole name, with no size.
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return {text, std::nullopt};
  text = text.substr(1, text.size() - 2);
  // "{}" means no file: the name is empty and there is no size.
  if (text.empty()) return {};
  // code:name:size; a name may itself hold a colon, so the size is after the last one.
  const std::size_t first = text.find(':');
  const std::size_t last = text.rfind(':');
  // With fewer than two colons, the name is everything inside the braces.
  if (first == std::string::npos || first == last) return {text, std::nullopt};
  // The name lies between the first and last colons, e.g. "3:a:b.wav:10" gives "a:b.wav" and a
  // size of 10.
  const std::string name = text.substr(first + 1, last - first - 1);
  const std::string size = text.substr(last + 1);
  std::uintmax_t bytes = 0;
  const auto [stop, error] = std::from_chars(size.data(), size.data() + size.size(), bytes);
  // An empty, non-numeric or overflowing size keeps everything after the first colon as the name,
  // e.g. "3:x.wav:abc" gives "x.wav:abc".
  if (size.empty() || error != std::errc() || stop != size.data() + size.size())
    return {text.substr(first + 1), std::nullopt};
  return {name, bytes};
}

}  // namespace quillon
