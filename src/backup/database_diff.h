#pragma once
// Compares two databases of one configuration field by field: a settings file against another, or
// against what a device holds. Voice files compare by name; where a side knows the size its device
// holds (or would hold after converting the local file), by size too.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "schema/database.h"

namespace quillon {

// A voice file as a device holds it: its name and size; an empty name when there is none.
struct VoiceFileEntry {
  std::string name;
  std::optional<std::uintmax_t> size;
  bool operator==(const VoiceFileEntry&) const = default;
};
// By field address: the table's object code followed by the record's code ("701").
using VoiceFileEntries = std::map<std::string, VoiceFileEntry>;

// One side of a comparison. Without voiceFiles a voice-file field compares by the name the database
// holds; with them (a device, or a file measured for one) by the device's form of the name and the size.
struct ComparedSide {
  const Database& database;
  const VoiceFileEntries* voiceFiles = nullptr;
};

struct FieldDifference {
  std::string table;         // the table's name ("SYSPARAM", "MENU(3)")
  std::string tableCaption;  // as the tree shows it
  std::string field;         // the field's caption
  std::string key;           // its key in the settings file ("DTMFLenMs")
  std::string left;          // both values in display form
  std::string right;
  bool operator==(const FieldDifference&) const = default;
};

// Every field whose value differs, grouped by table in tree order, fields in record order. A table only
// one side has (databases of different configurations) is one difference with the field "Таблица".
std::vector<FieldDifference> CompareDatabases(const ComparedSide& left, const ComparedSide& right);

// The names of the tables that have differences, in order, each once.
std::vector<std::string> TablesWithDifferences(const std::vector<FieldDifference>& differences);

// A voice file's name as the device stores it: the stem cut to the device's length, characters it cannot
// hold replaced ("Привет.wav" and "Привет.ktm" are the same file).
std::string DeviceFormOfVoiceFile(const std::string& name);

// A device's answer for one voice-file field: "{}" (no file) or "{code:name:size}".
VoiceFileEntry ParseVoiceFileReply(const std::string& payload);

}  // namespace quillon
