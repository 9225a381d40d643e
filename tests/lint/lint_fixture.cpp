/*
 * Builds test databases from the default configuration, sets fields through their records, saves
 * each one to its file, and writes WAV files into the messages folder beside it, all inside a
 * LintFolder that is deleted along with its owner. The voice writers derive their folder from
 * database.currentFile, so they run after DatabaseWith in both scenarios. MakeFaultyDatabase and
 * MakeFlowDatabase combine these steps into the two fixed scenarios that the lint, flow and CLI
 * tests share. Failed lookups are reported through gtest expectations instead of stopping, so one
 * bad key fails the test while the rest is still built.
 */
#include "lint_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>

#include "model/kt_table.h"
#include "schema/settings_file.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// Finds the record for table and key, failing the test and returning an empty path if either is
// unknown. Otherwise it creates the folder named by the table's value joined with the record's
// code, under the messages folder of the current file.
fs::path VoicePath(const Database& database, const std::string& table, const std::string& key,
                   const std::string& name) {
  const KT_TABLE* t = database.FindTable(table);
  const KT_RECORD* record = t ? t->FindRecord(key) : nullptr;
  EXPECT_NE(record, nullptr) << table << " " << key;
  // An empty path makes the caller's ofstream fail to open, so nothing is written.
  if (!record) return {};
  const fs::path folder = MessagesFolderOf(database.currentFile) / (t->GetValue() + record->Code());
  fs::create_directories(folder);
  return folder / name;
}

// Writes the lowest bytes bytes of value, least significant first: 16000 with 4 bytes gives 0x80
// 0x3E 0x00 0x00.
void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

LintFolder::LintFolder() {
  std::random_device random;
  // Two draws from the random device make the folder name, so tests running side by side are
  // unlikely to share a folder.
  path_ = fs::temp_directory_path() / ("quillon-lint-" + std::to_string(random()) + std::to_string(random()));
  fs::create_directories(path_);
}

LintFolder::~LintFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::unique_ptr<Database> DatabaseWith(const fs::path& file, const FieldValues& values) {
  auto database = AssembleDatabase(file, DefaultConfiguration());
  for (const auto& [table, key, text] : values) {
    KT_TABLE* t = database->FindTable(table);
    KT_RECORD* record = t ? t->FindRecord(key) : nullptr;
    EXPECT_NE(record, nullptr) << table << " " << key;
    if (record) {
      // SetValue must accept the text; a refused value fails the test, but the database is still
      // saved.
      EXPECT_TRUE(record->SetValue(text)) << table << " " << key << " " << text;
    }
  }
  // Saved only after every value is set, so the file on disk holds the same values as the returned
  // database.
  SaveDatabaseFile(*database, file);
  return database;
}

void WriteVoiceFile(const Database& database, const std::string& table, const std::string& key, const std::string& name,
                    double seconds) {
  // Length is truncated to whole samples at 8000 per second. For example, 0.25 s gives 2000
  // samples, hence 4000 data bytes and a RIFF size of 36 + 4000 = 4036.
  const auto samples = static_cast<std::uint32_t>(seconds * 8000);
  std::ofstream out(VoicePath(database, table, key, name), std::ios::binary);
  out << "RIFF";
  PutLe(out, 36 + samples * 2, 4);
  out << "WAVEfmt ";
  // The fmt chunk: size 16, PCM format 1, one channel, 8000 Hz, 16000 bytes per second (8000 × 2),
  // block alignment 2, and 16 bits per sample.
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, 1, 2);
  PutLe(out, 8000, 4);
  PutLe(out, 16000, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out << "data";
  PutLe(out, samples * 2, 4);
  // Samples climb 0, 1000, ... 15000 and repeat every 16, so the data is a sawtooth rather than
  // silence.
  for (std::uint32_t i = 0; i < samples; ++i) PutLe(out, (i % 16) * 1000, 2);
}

void WriteBrokenVoiceFile(const Database& database, const std::string& table, const std::string& key,
                          const std::string& name) {
  // No RIFF header at all, only text starting with ID3: a file that exists but is refused.
  std::ofstream(VoicePath(database, table, key, name), std::ios::binary) << "ID3 this is an MP3 file, not a WAV";
}

std::unique_ptr<Database> MakeFaultyDatabase(const fs::path& file) {
  auto database =
      DatabaseWith(file, {
                             {"EXTTABLE", "ExtTable[0]", "200-299"},
                             // Line 1 answers with menu 1 by day and on days off, menu 2 at night, menu 8 on holiday 0.
                             {"TIMETABLE(1)", "DayMenu", "1"},
                             {"TIMETABLE(1)", "NightMenu", "2"},
                             {"TIMETABLE(1)", "DayOffMenu", "1"},
                             {"TIMETABLE(1)", "UseHoliday[0]", "1"},
                             {"TIMETABLE(1)", "HolidayMenu[0]", "8"},  // entry-menu-empty
                             {"TIMETABLE(1)", "DayStart[3]", "1800"},  // workday-inverted
                             {"TIMETABLE(1)", "DayEnd[3]", "0900"},
                             {"TIMETABLE(2)", "DayMenu", "2"},  // timetable-unused: one timetable serves every line
                             {"MENU(1)", "Desc", "Главное"},
                             {"MENU(1)", "Message", "main.wav"},
                             {"MENU(1)", "ActionTO", "01"},
                             {"MENU(1)", "ActionDTMF[1]", "1003"},
                             {"MENU(1)", "ActionDTMF[2]", "1045"},   // menu-target-missing
                             {"MENU(1)", "ActionDTMF[3]", "1007"},   // menu-target-empty
                             {"MENU(1)", "ActionDTMF[4]", "21250"},  // permitted transfer
                             {"MENU(1)", "ActionDTMF[5]", "21555"},  // number-not-permitted
                             {"MENU(1)", "ActionDTMF[6]", "31201"},  // message into an existing mailbox
                             {"MENU(1)", "ActionDTMF[7]", "41299"},  // mailbox-missing
                             {"MENU(1)", "ActionDTMF[8]", "21"},     // number-missing
                             {"MENU(2)", "Message", "night.wav"},
                             {"MENU(2)", "ActionDTMF[0]", "04"},    // operator-missing (no night operator)
                             {"MENU(3)", "Message", "broken.wav"},  // voice-file-refused
                             {"MENU(3)", "ActionDTMF[1]", "12"},
                             {"MENU(3)", "ActionSTAR", "1005"},
                             {"MENU(4)", "Desc", "Забытое"},  // menu-unreachable
                             {"MENU(4)", "ActionDTMF[1]", "01"},
                             {"MENU(5)", "ActionDTMF[1]", "01"},  // menu-without-greeting
                             {"MAILBOX(0)", "OwnerNum", "201"},
                             {"MAILBOX(0)", "Pwd", "4711"},
                             {"MAILBOX(1)", "OwnerNum", "201"},  // mailbox-owner-duplicate
                             {"MAILBOX(1)", "Pwd", "5555"},
                             {"MAILBOX(2)", "OwnerNum", "202"},  // mailbox-default-password
                             {"MAILBOX(3)", "OwnerNum", "203"},
                             {"MAILBOX(3)", "Pwd", "1234"},
                             {"MAILBOX(3)", "CallFwdMode", "1"},        // forward-number-missing
                             {"SUBST", "MsgBeforeXfer", "absent.wav"},  // voice-file-missing
                         });
  // Written after the save. MENU(1)'s greeting is 2 s long, more than the one second of speech the
  // header gives kFaultyDeviceFreeBytes as; MENU(2)'s 0.25 s file is not.
  WriteVoiceFile(*database, "MENU(1)", "Message", "main.wav", 2.0);  // voice-file-too-long on a 1 s device
  WriteVoiceFile(*database, "MENU(2)", "Message", "night.wav", 0.25);
  // MENU(3)'s greeting exists but is not a WAV, while SUBST's absent.wav is never written. These
  // give voice-file-refused and voice-file-missing respectively.
  WriteBrokenVoiceFile(*database, "MENU(3)", "Message", "broken.wav");
  return database;
}

std::unique_ptr<Database> MakeFlowDatabase(const fs::path& file) {
  auto database = DatabaseWith(file, {
                                         {"EXTTABLE", "ExtTable[0]", "200-299"},
                                         {"TIMETABLE(1)", "DayMenu", "0"},
                                         {"TIMETABLE(1)", "NightMenu", "3"},
                                         {"TIMETABLE(1)", "DayOffMenu", "3"},
                                         {"TIMETABLE(1)", "DayOperNum", "200"},
                                         {"TIMETABLE(1)", "NightOperNum", "200"},
                                         {"TIMETABLE(1)", "DayOffOperNum", "200"},
                                         {"MENU(0)", "Desc", "Приветствие"},
                                         {"MENU(0)", "Message", "hello.wav"},
                                         {"MENU(0)", "ActionTO", "04"},
                                         {"MENU(0)", "ActionDTMF[1]", "1001"},
                                         {"MENU(0)", "ActionDTMF[2]", "21250"},
                                         {"MENU(0)", "ActionDTMF[3]", "31201"},
                                         {"MENU(0)", "ActionSTAR", "11"},
                                         {"MENU(1)", "Desc", "Отделы"},
                                         {"MENU(1)", "Message", "dept.wav"},
                                         {"MENU(1)", "ActionDTMF[1]", "1002"},
                                         {"MENU(1)", "ActionPOUND", "13"},
                                         {"MENU(2)", "Desc", "Склад"},
                                         {"MENU(2)", "Message", "store.wav"},
                                         {"MENU(2)", "ActionFAX", "01"},
                                         {"MENU(3)", "Desc", "Ночь"},
                                         {"MENU(3)", "Message", "night.wav"},
                                         {"MENU(3)", "ActionTO", "31201"},
                                         {"MENU(4)", "Desc", "Старое"},
                                         {"MENU(4)", "ActionDTMF[1]", "01"},
                                         {"MAILBOX(0)", "OwnerNum", "201"},
                                         {"MAILBOX(0)", "Pwd", "4711"},
                                     });
  for (const auto& [menu, name] : std::vector<std::pair<std::string, std::string>>{
           {"MENU(0)", "hello.wav"}, {"MENU(1)", "dept.wav"}, {"MENU(2)", "store.wav"}, {"MENU(3)", "night.wav"}}) {
    // Every menu given a greeting gets a short 0.5 s file, so the flow fixture yields no
    // voice-file finding; MENU(4) has no greeting set.
    WriteVoiceFile(*database, menu, "Message", name, 0.5);
  }
  return database;
}

}  // namespace quillon::test
