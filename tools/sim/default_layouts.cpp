// Provisional object layouts of the built-in configuration, until the schema can build them.
#include <stdexcept>

#include "object_layout.h"

namespace quillon::sim {

namespace {

// Six timetables (codes 301 to 306), twenty fields in object "1", forty menus (500 to 539) and
// twenty mailboxes (600 to 619).
constexpr int kLineCount = 6;
constexpr int kExtGroupCount = 20;
constexpr int kMenuCount = 40;
constexpr int kMailboxCount = 20;

// Fields keep the order in which they are added; is_file marks the fields that the console's
// "del", "ul" and "dl" accept.
void Add(ObjectLayout& object, std::string code, std::string value, bool is_file = false) {
  object.fields.push_back({std::move(code), is_file, std::move(value)});
}

ObjectLayout SystemParameters() {
  // Object "0" gets one field per row, with the code first and its default value second.
  ObjectLayout o{"0", {}};
  const char* rows[][2] = {{"01", "5827"}, {"02", "6938"}, {"03", "7049"},   {"05", "*731*2"}, {"06", "0"},
                           {"10", "0"},    {"11", "80"},   {"12", "200"},    {"13", "12"},     {"14", "12"},
                           {"15", "0"},    {"16", "0"},    {"21", "2000"},   {"22", "500"},    {"30", "*0*5*2"},
                           {"31", "*6"},   {"32", "*0*5*2"}, {"33", "*6"},   {"34", "-"},      {"35", "-"},
                           {"38", "-"},    {"39", "-"},    {"40", "-"},      {"41", "-"},      {"42", "-"},
                           {"43", "-"},    {"44", "-"}};
  for (auto& row : rows) Add(o, row[0], row[1]);
  return o;
}

ObjectLayout Timetable(int n) {
  // Numbering starts at n = 1, so the codes run from 301 rather than 300.
  ObjectLayout o{std::to_string(300 + n), {}};
  for (const char* code : {"01", "02", "03"}) Add(o, code, "0");
  for (const char* code : {"11", "12", "13"}) Add(o, code, "1");
  for (const char* code : {"15", "16", "17"}) Add(o, code, "-");
  // Fields 21 to 27 default to "0000" and fields 31 to 37 default to "2359".
  for (int d = 1; d <= 7; ++d) Add(o, std::to_string(20 + d), "0000");
  for (int d = 1; d <= 7; ++d) Add(o, std::to_string(30 + d), "2359");
  // Four blocks of ten codes each: 40 to 49, 50 to 59, 60 to 69 and 70 to 79.
  for (int h = 0; h < 10; ++h) Add(o, std::to_string(40 + h), "0");
  for (int h = 0; h < 10; ++h) Add(o, std::to_string(50 + h), "0101");
  for (int h = 0; h < 10; ++h) Add(o, std::to_string(60 + h), "0101");
  for (int h = 0; h < 10; ++h) Add(o, std::to_string(70 + h), "0");
  return o;
}

ObjectLayout Menu(int j) {
  ObjectLayout o{std::to_string(500 + j), {}};
  // Field "00" holds a quoted empty value, while file field "01" starts with an empty value.
  Add(o, "00", "''");
  Add(o, "01", "", true);
  // Fourteen fields, codes 100 to 113, all defaulting to "02".
  for (int i = 0; i <= 13; ++i) Add(o, std::to_string(100 + i), "02");
  Add(o, "31", "10");
  Add(o, "32", "5");
  Add(o, "33", "25");
  for (int i = 41; i <= 48; ++i) Add(o, std::to_string(i), "0");
  return o;
}

ObjectLayout Mailbox(int k) {
  ObjectLayout o{std::to_string(600 + k), {}};
  const char* rows[][2] = {{"01", "-"}, {"02", "11"}, {"03", "10"}, {"04", "40"}, {"05", "7"},  {"05", "0"},
                           {"10", ""},  {"11", "0"},  {"12", "0"},  {"20", "0"},  {"21", "30"}, {"22", "6"},
                           {"23", "-"}, {"30", "0"},  {"31", "6"},  {"32", "-"}};
  // Only code "10" is a file field in a mailbox.
  for (auto& row : rows) Add(o, row[0], row[1], std::string(row[0]) == "10");
  return o;
}

}  // namespace

std::vector<ObjectLayout> DefaultLayouts() {
  std::vector<ObjectLayout> objects;
  objects.push_back(SystemParameters());
  ObjectLayout groups{"1", {}};
  // Codes run from "0" to "19" with no leading zero, all defaulting to "-".
  for (int i = 0; i < kExtGroupCount; ++i) Add(groups, std::to_string(i), "-");
  objects.push_back(groups);
  for (int n = 1; n <= kLineCount; ++n) objects.push_back(Timetable(n));
  for (int j = 0; j < kMenuCount; ++j) objects.push_back(Menu(j));
  for (int k = 0; k < kMailboxCount; ++k) objects.push_back(Mailbox(k));
  ObjectLayout messages{"7", {}};
  // Codes "01" to "06", all of them file fields with an empty value.
  for (int i = 1; i <= 6; ++i) Add(messages, "0" + std::to_string(i), "", true);
  objects.push_back(messages);
  ObjectLayout info{"90", {}};
  for (auto [code, value] : {std::pair{"0", "0"}, {"1", "0"}, {"2", "'?.?\?.?\?'"}, {"3", "58"}, {"4", "0"}, {"9", "0"}}) {
    Add(info, code, value);
  }
  objects.push_back(info);
  ObjectLayout clock{"91", {}};
  // The clock object "91" has three fields: "0", "1" and "2".
  Add(clock, "0", "010101");
  Add(clock, "1", "0000");
  Add(clock, "2", "0");
  objects.push_back(clock);
  // Objects come in a fixed order: "0", "1", the timetables, the menus, the mailboxes, then "7",
  // "90" and "91".
  return objects;
}

std::vector<ObjectLayout> LayoutsFromSettingsFile(const std::string& path) {
  // Any path, whether it exists or not, gives a runtime_error naming that path.
  throw std::runtime_error("cannot read " + path + ": settings files are not supported by this build");
}

}  // namespace quillon::sim
