/*
 * Exercises the device-line form of a table. BuildDeviceLine writes every value except files, each
 * followed by a blank. ParseDeviceLine reads a line back token by token, setting each record,
 * reporting a refused token through the table's prompt and still setting the others.
 * CheckDeviceLine judges a line strictly without setting or showing anything, and WritableFieldsOf
 * keeps the non-file part of a valid line. A ScriptedPrompt set on the table collects what would
 * be shown, so tests can assert on its messages.
 */
#include <gtest/gtest.h>

#include "model/kt_table.h"
#include "model/values.h"
#include "scripted_prompt.h"

namespace quillon {
namespace {

using testing::ScriptedPrompt;

// A code, a text, a time and a voice file: the shape of most device tables.
std::unique_ptr<KT_TABLE_OBJECT> MixedTable() {
  // Fields in order Code, Text, Time, File; as the empty-line case shows, their defaults are -,
  // '', 0000 and -.
  auto table = std::make_unique<KT_TABLE_OBJECT>("T", "таблица", "7", nullptr);
  table->AddField(std::make_unique<KT_CODE>("-", 1, 4, false, false, false, false, false), "Code", "01", "Номер");
  table->AddField(std::make_unique<KT_STR>(10, ""), "Text", "02", "Текст");
  table->AddField(std::make_unique<KT_TIME>("0000"), "Time", "03", "Время");
  table->AddField(std::make_unique<KT_FILE>(), "File", "04", "Файл");
  return table;
}

// Values come back in record order, with text values in quotes, as 'abc'.
std::vector<std::string> Values(const KT_TABLE& table) {
  std::vector<std::string> values;
  for (int i = 0; i < table.RecordCount(); ++i) values.push_back(table.RecordAt(i)->GetValue());
  return values;
}

TEST(DeviceLine, BuildsEveryValueButFilesEachFollowedByABlank) {
  auto table = MixedTable();
  table->FindRecord("Code")->SetValue("12");
  table->FindRecord("Text")->SetValue("abc");
  table->FindRecord("Time")->SetValue("0930");
  table->FindRecord("File")->SetValue("greet.wav");
  // The File record is set but left out, and the trailing blank stays after the last value.
  EXPECT_EQ(table->BuildDeviceLine(), "12 'abc' 0930 ");

  KT_TABLE_OBJECT filesOnly("F", "f", "8", nullptr);
  filesOnly.AddField(std::make_unique<KT_FILE>(), "File", "01", "Файл");
  EXPECT_EQ(filesOnly.BuildDeviceLine(), "");
}

TEST(DeviceLine, ParsesEachKindOfToken) {
  struct Case {
    std::string line;
    std::vector<std::string> values;  // Code, Text, Time, File
  };
  // Each file token yields the name between its colons with the extension replaced by .wav, so
  // a.b.ktm gives a.b.wav. Blanks, tabs and CR LF between tokens are ignored. A missing token
  // resets its record to the default rather than keeping old.wav.
  const Case cases[] = {
      {"12 'a b' 0930 {1:greet.ktm:0}", {"12", "'a b'", "0930", "greet.wav"}},
      {"  34   'x'\t 1015   {2:hello.ktm:1}\r\n", {"34", "'x'", "1015", "hello.wav"}},
      {"5 '' 2359 {greet}", {"5", "''", "2359", "greet.wav"}},  // no colons, no extension
      {"5 'Привет' 0000 {1:a.b.ktm:0}", {"5", "'Привет'", "0000", "a.b.wav"}},
      {"56 'q' 1200 {}", {"56", "'q'", "1200", "-"}},  // an empty file token is no file
      {"56", {"56", "''", "0000", "-"}},               // a short line: the rest defaults
      {"", {"-", "''", "0000", "-"}},
  };
  ScriptedPrompt prompt;
  for (const Case& c : cases) {
    auto table = MixedTable();
    table->SetPrompt(&prompt);
    table->FindRecord("File")->SetValue("old.wav");
    table->ParseDeviceLine(c.line);
    EXPECT_EQ(Values(*table), c.values) << c.line;
  }
  // A line that parses in full shows nothing.
  EXPECT_TRUE(prompt.messages.empty());
}

TEST(DeviceLine, ARejectedTokenIsReportedAndTheOtherRecordsAreStillSet) {
  struct Case {
    std::string line;
    std::vector<std::string> values;
    std::string message;
  };
  // A refused code falls back to - while a refused file name keeps keep.wav. Each message has the
  // form key (description) : reason, and the other tokens are still set.
  const Case cases[] = {
      {"12a 'ok' 0930 {1:x.ktm:0}", {"-", "'ok'", "0930", "x.wav"}, "Code (Номер) : Недопустимый символ"},
      {"1 'ok' 0930 {1:../../etc/passwd:0}", {"1", "'ok'", "0930", "keep.wav"}, "File (Файл) : Недопустимый символ"},
      {"1 'ok' 0930 {1:/tmp/x.ktm:0}", {"1", "'ok'", "0930", "keep.wav"}, "File (Файл) : Недопустимый символ"},
  };
  for (const Case& c : cases) {
    ScriptedPrompt prompt;
    auto table = MixedTable();
    table->SetPrompt(&prompt);
    table->FindRecord("File")->SetValue("keep.wav");
    table->ParseDeviceLine(c.line);
    EXPECT_EQ(Values(*table), c.values) << c.line;
    EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message}) << c.line;
  }
}

TEST(DeviceLine, ParsingMarksTheTableOnlyWhenAValueChanged) {
  auto table = MixedTable();
  // The table's own line plus an empty file token changes no value, so the table stays unmarked;
  // any changed value marks it modified.
  table->ParseDeviceLine(table->BuildDeviceLine() + "{}");
  EXPECT_EQ(table->State(), KT_TABLE::kStateNotMarked);
  table->ParseDeviceLine("7 'b' 0001 {}");
  EXPECT_EQ(table->State(), KT_TABLE::kStateModified);
}

TEST(DeviceLine, WhatIsBuiltParsesBackToTheSameValues) {
  auto source = MixedTable();
  source->FindRecord("Code")->SetValue("4321");
  source->FindRecord("Text")->SetValue("два слова");
  source->FindRecord("Time")->SetValue("2359");
  auto target = MixedTable();
  // Text with a blank and Cyrillic letters must survive the quoting in both directions.
  target->ParseDeviceLine(source->BuildDeviceLine());
  EXPECT_EQ(Values(*target), Values(*source));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(DeviceLineCheck, TakesOnlyALineOfExactlyThisTable) {
  struct Case {
    std::string line;
    bool good;
  };
  // Parsing accepts {greet} and short lines, but the check refuses both. It needs exactly one
  // blank between fields, matched quotes and braces, the n:name:m file form, and a value each
  // field accepts.
  const Case cases[] = {
      {"12 'a b' 0930 {1:greet.ktm:0}", true},
      {"12 'a b' 0930 {}", true},
      {"  12 'a b' 0930 {}\r\n", true},         // blanks around the line are no field
      {"12 'a #b' 0930 {}", true},              // a prompt sign inside a text
      {"12 'a b' 0930", false},                 // a field missing
      {"12 'a b' 0930 {} 7", false},            // one too many
      {"12'a b' 0930 {}", false},               // a lost blank: the fields run together
      {"12  'a b' 0930 {}", false},             // an empty field between two blanks
      {"12 'a b 0930 {}", false},               // a lost quote
      {"12 a b' 0930 {}", false},               // the other quote lost
      {"12 'a b' 0930 {1:greet.ktm:0", false},  // a lost brace
      {"12 'a b' 0930 1:greet.ktm:0}", false},
      {"12 'a b' 0930 {greet}", false},  // not the device's file form
      {"1x 'a b' 0930 {}", false},       // a refused code
      {"12 'a b' 2530 {}", false},       // a refused time
      {"12 'a b' 930 {}", false},        // a time a digit short
      {"12 'much too long text' 0930 {}", false},
      {"12 'a b' 0930 {1:../x.ktm:0}", false},  // a refused file name
      {"12 'a b' 09{30 {}", false},
      {"", false},
  };
  ScriptedPrompt prompt;
  for (const Case& c : cases) {
    auto table = MixedTable();
    table->SetPrompt(&prompt);
    table->FindRecord("Code")->SetValue("77");
    const std::vector<std::string> before = Values(*table);
    const auto state = table->State();
    std::string problem;
    // problem is filled exactly when the line is refused, and the table's values and state must be
    // untouched either way.
    EXPECT_EQ(table->CheckDeviceLine(c.line, &problem), c.good) << c.line;
    EXPECT_EQ(problem.empty(), c.good) << c.line << " / " << problem;
    EXPECT_EQ(Values(*table), before) << c.line;  // nothing set
    EXPECT_EQ(table->State(), state) << c.line;
  }
  EXPECT_TRUE(prompt.messages.empty());  // and nothing shown

  auto table = MixedTable();
  // The file field is dropped and the double blank inside the text is kept; an invalid line gives
  // nullopt.
  EXPECT_EQ(table->WritableFieldsOf("12 'a  b' 0930 {1:greet.ktm:0}"), "12 'a  b' 0930 ");
  EXPECT_EQ(table->WritableFieldsOf("12 'a b' 0930"), std::nullopt);
  table->FindRecord("Code")->SetValue("12");
  table->FindRecord("Text")->SetValue("a  b");
  table->FindRecord("Time")->SetValue("0930");
  // When the records hold the same values, the writable part equals what BuildDeviceLine would
  // send.
  EXPECT_EQ(table->WritableFieldsOf("12 'a  b' 0930 {}"), table->BuildDeviceLine());

  KT_TABLE_OBJECT empty("E", "e", "9", nullptr);
  // A table with no fields accepts only the empty line.
  EXPECT_TRUE(empty.CheckDeviceLine(""));
  EXPECT_FALSE(empty.CheckDeviceLine("1"));
}

}  // namespace
}  // namespace quillon
