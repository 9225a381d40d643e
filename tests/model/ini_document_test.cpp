#include "model/ini_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "failing_disk.h"
#include "model/text.h"

namespace quillon {
namespace {

// Mixed line endings, a missing final line break, comments, a preamble, odd spacing, duplicate keys,
// an unknown section and keys, and 1251 text ("Привет", "Имя") in names and values.
using namespace std::string_literals;

const std::string kMessyFile =
    "; written by hand\r\n"
    "preamble without section\n"
    "[Known]\r\n"
    "Code = 12\r\n"
    "Code=shadowed\r\n"
    "; a comment inside\r\n"
    "\xC8\xEC\xFF=\xCF\xF0\xE8\xE2\xE5\xF2\r\n"
    "\r\n"
    "[\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xEE]\n"
    "weird line without equals\n"
    "x=\xFF\x98\x00y\r\n"
    "[known]\r\n"
    "Later=1\r\n"
    "[Last]\r\n"
    "Tail=end"s;

TEST(IniDocument, ReadAndWrittenBackUnchangedIsByteIdentical) {
  EXPECT_EQ(IniDocument::FromBytes(kMessyFile).ToBytes(), kMessyFile);
  const std::string every = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return "[S]\r\nk=" + bytes + "\r\n";
  }();
  EXPECT_EQ(IniDocument::FromBytes(every).ToBytes(), every);
  EXPECT_EQ(IniDocument::FromBytes("").ToBytes(), "");
  EXPECT_EQ(IniDocument::FromBytes("\n\r\n\r").ToBytes(), "\n\r\n\r");
}

TEST(IniDocument, ReadsByNameIgnoringLetterCaseInUtf8) {
  const IniDocument ini = IniDocument::FromBytes(kMessyFile);
  struct Case {
    std::string section, key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"Known", "Code", "12"},  // the first of two keys, without the blanks around it
      {"KNOWN", "code", "12"},
      {"known", "ИМЯ", "Привет"},
      {"неизвестно", "X", std::string("\xD1\x8F\xC2\x98") + std::string(1, '\0') + "y"},
      {"Known", "Later", std::nullopt},  // only the first section of a name counts
      {"Known", "weird line without equals", std::nullopt},
      {"Last", "Tail", "end"},
      {"Missing", "Code", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.Find(c.section, c.key), c.value) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.HasSection("LAST"));
  EXPECT_FALSE(ini.HasSection("preamble without section"));
  EXPECT_EQ(ini.ReadString("Known", "Nope", "default"), "default");
}

TEST(IniDocument, ReadsTruthValuesAsNumbers) {
  const IniDocument ini = IniDocument::FromBytes("[S]\nOne=1\nZero=0\nTwo=2\nMinus=-1\nText=yes\nBlank= 1 \nEmpty=\n");
  struct Case {
    const char* key;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
  };
  const Case cases[] = {{"One", true, true},    {"Zero", false, false},  {"Two", true, true},
                        {"Minus", true, true},  {"Text", false, true},   {"Blank", true, true},
                        {"Empty", false, true}, {"Missing", false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadBool("S", c.key, false), c.whenDefaultFalse) << c.key;
    EXPECT_EQ(ini.ReadBool("S", c.key, true), c.whenDefaultTrue) << c.key;
  }
}

TEST(IniDocument, WritesChangeOnlyWhatTheyMustWhereItBelongs) {
  IniDocument ini = IniDocument::FromBytes(kMessyFile);
  ini.WriteString("KNOWN", "code", "34");          // replaced in place, spacing around "=" kept
  ini.WriteString("Known", "Новый", "значение");   // after the last key, before comment and blank
  ini.WriteString("Неизвестно", "x", "\xD1\x8F");  // unknown section's value replaced
  ini.WriteBool("Last", "Flag", true);             // the last line gets a line break first
  ini.WriteString("Fresh", "isVisible", "0");      // a new section at the end
  const std::string expected =
      "; written by hand\r\n"
      "preamble without section\n"
      "[Known]\r\n"
      "Code = 34\r\n"
      "Code=shadowed\r\n"
      "; a comment inside\r\n"
      "\xC8\xEC\xFF=\xCF\xF0\xE8\xE2\xE5\xF2\r\n"
      "\xCD\xEE\xE2\xFB\xE9=\xE7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n"
      "\r\n"
      "[\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xEE]\n"
      "weird line without equals\n"
      "x=\xFF\r\n"
      "[known]\r\n"
      "Later=1\r\n"
      "[Last]\r\n"
      "Tail=end\r\n"
      "Flag=1\r\n"
      "\r\n"
      "[Fresh]\r\n"
      "isVisible=0\r\n";
  EXPECT_EQ(ini.ToBytes(), expected);
  EXPECT_EQ(ini.Find("known", "новый"), "значение");
}

TEST(IniDocument, ANewDocumentUsesWindowsLineEndingsAndBlankLinesBetweenSections) {
  IniDocument ini;
  ini.WriteBool("MAILBOXES", "isVisible", true);
  ini.WriteBool("MAILBOX(0)", "isVisible", true);
  ini.WriteString("MAILBOX(0)", "OwnerNum", "-");
  EXPECT_EQ(ini.ToBytes(), "[MAILBOXES]\r\nisVisible=1\r\n\r\n[MAILBOX(0)]\r\nisVisible=1\r\nOwnerNum=-\r\n");

  IniDocument unix = IniDocument::FromBytes("[A]\nk=v\n");
  unix.WriteString("B", "k", "w");
  EXPECT_EQ(unix.ToBytes(), "[A]\nk=v\n\n[B]\nk=w\n");
}

TEST(IniDocument, RefusesWhatCouldNotBeReadBackAndChangesNothing) {
  IniDocument ini = IniDocument::FromBytes("[S]\r\nk=v\r\n");
  struct Case {
    std::string section, key, value;
  };
  const Case cases[] = {
      {"S", "k", "中"},                          // not in code page 1251
      {"S", "k", "a\r\nb=c"},                    // would add a line
      {"S", "k", "\xFF"},                        // not UTF-8
      {"S", "a=b", "v"},                         // the key would end at "="
      {"S", " k", "v"},                          // blanks around a name are lost on reading
      {"S", "", "v"},         {"S", ";k", "v"},  // would read as a comment
      {"S\nT", "k", "v"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), IniError) << c.key << "=" << c.value;
  }
  EXPECT_EQ(ini.ToBytes(), "[S]\r\nk=v\r\n");
}

TEST(IniDocument, FilesAreReadWholeAndWrittenInOnePiece) {
  const auto folder = std::filesystem::temp_directory_path() / ("quillon-ini-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "settings.qcf";
  { std::ofstream(path, std::ios::binary) << kMessyFile; }
  IniDocument ini;
  std::string error;
  ASSERT_TRUE(ini.LoadFile(path, &error)) << error;
  ini.WriteString("Known", "Code", "99");
  ASSERT_TRUE(ini.SaveFile(path, &error)) << error;
  IniDocument again;
  ASSERT_TRUE(again.LoadFile(path));
  EXPECT_EQ(again.ToBytes(), ini.ToBytes());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no temporary left

  EXPECT_FALSE(again.LoadFile(folder / "missing.qcf", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(again.LoadFile(folder));
  EXPECT_FALSE(ini.SaveFile(folder / "no" / "such" / "folder.qcf"));
  EXPECT_EQ(again.Find("Known", "Code"), "99");  // a failed load keeps the document
  std::filesystem::remove_all(folder);
}

TEST(IniDocument, ListsEveryDuplicateWhileTheFirstOneIsRead) {
  const IniDocument ini = IniDocument::FromBytes(kMessyFile);
  ASSERT_EQ(ini.Duplicates().size(), 2u);
  EXPECT_EQ(ini.Duplicates()[0].section, "Known");
  EXPECT_EQ(ini.Duplicates()[0].key, "Code");
  EXPECT_EQ(ini.Duplicates()[0].line, 5);
  EXPECT_EQ(ini.Duplicates()[1].section, "known");
  EXPECT_EQ(ini.Duplicates()[1].key, "");
  EXPECT_EQ(ini.Duplicates()[1].line, 12);
  // Keys of a duplicate section are not read, so their own repeats are not listed apart.
  const IniDocument twice = IniDocument::FromBytes("[A]\nk=1\n[a]\nk=2\nk=3\nK = 4\n[B]\nИмя=1\nимя=2\n");
  ASSERT_EQ(twice.Duplicates().size(), 2u);
  EXPECT_EQ(twice.Duplicates()[1].section, "B");
  EXPECT_EQ(twice.Duplicates()[1].key, "имя");
  EXPECT_EQ(twice.Find("A", "k"), "1");
  EXPECT_TRUE(IniDocument::FromBytes("[A]\nk=1\n[B]\nk=2\n").Duplicates().empty());
}

TEST(IniDocument, AFileInUtf8IsTakenInAsCodePage1251) {
  struct Case {
    std::string bytes;
    bool utf8;
    std::string desc;  // what "Desc" reads
    int replaced;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF[S]\r\nDesc='Меню'\r\n", true, "'Меню'", 0},  // with a byte-order mark
      {"[S]\nDesc='Меню'\n", true, "'Меню'", 0},                  // valid UTF-8 with multi-byte sequences
      {"\xEF\xBB\xBF[S]\nDesc=plain\n", true, "plain", 0},        // a mark alone is enough
      {"[S]\nDesc='\xCC\xE5\xED\xFE'\n", false, "'Меню'", 0},     // code page 1251
      {"[S]\nDesc=plain\n", false, "plain", 0},                   // ASCII is both
      {"[S]\nDesc='Меню 中 ✓'\n", true, "'Меню ? ?'", 2},         // not in 1251
      {"\xEF\xBB\xBF[S]\nDesc='\xCC\xE5'\n", true, "'?\?'", 2},   // a mark on 1251 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const IniDocument ini = IniDocument::FromBytes(c.bytes);
    EXPECT_EQ(ini.ReadAsUtf8(), c.utf8);
    EXPECT_EQ(ini.ReplacedCharacters(), c.replaced);
    EXPECT_EQ(ini.Find("s", "desc"), c.desc);
  }
  // The Cyrillic key is found, and the document holds 1251 without the mark.
  const IniDocument ini = IniDocument::FromBytes("\xEF\xBB\xBF[SYSPARAM]\r\nСodeXferLocal=*7\r\n");
  EXPECT_EQ(ini.Find("SYSPARAM", "СodeXferLocal"), "*7");
  EXPECT_EQ(ini.ToBytes(), "[SYSPARAM]\r\n\xD1odeXferLocal=*7\r\n");
}

TEST(IniDocument, BlanksAroundValuesAreNotPartOfThem) {
  IniDocument ini = IniDocument::FromBytes("[S]\r\nA = 90 \r\nB=\t' in quotes '\t\r\nC=\r\n");
  EXPECT_EQ(ini.Find("S", "A"), "90");
  EXPECT_EQ(ini.Find("S", "B"), "' in quotes '");
  EXPECT_EQ(ini.Find("S", "C"), "");
  ini.WriteString("S", "A", "90");  // the same value: the line stays as it is
  ini.WriteString("S", "B", "'x'");
  EXPECT_EQ(ini.ToBytes(), "[S]\r\nA = 90 \r\nB=\t'x'\r\nC=\r\n");
}

TEST(IniDocument, WindowsLineEndingsForEveryLine) {
  IniDocument ini = IniDocument::FromBytes("[A]\nk=v\n\n[B]\r\nx=1\ny=2");
  ini.UseWindowsLineEndings();
  EXPECT_EQ(ini.ToBytes(), "[A]\r\nk=v\r\n\r\n[B]\r\nx=1\r\ny=2");
}

TEST(IniDocument, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  const auto folder = std::filesystem::temp_directory_path() / ("quillon-disk-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "settings.qcf";
  const std::string old = "[S]\r\nk=old\r\n";
  { std::ofstream(path, std::ios::binary) << old; }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  IniDocument ini = IniDocument::FromBytes(old);
  ini.WriteString("S", "k", std::string(10000, 'x'));
  struct Case {
    std::size_t budget;
    bool failSync;
    std::string reason;
  };
  const Case cases[] = {
      {0, false, "No space left on device"},     // nothing fits
      {4096, false, "No space left on device"},  // the disk fills up half way
      {SIZE_MAX, true, "Input/output error"},    // the data never reaches the disk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    testing::FailingDisk disk;
    disk.writeBudget = c.budget;
    disk.failSync = c.failSync;
    std::string error;
    EXPECT_FALSE(ini.SaveFile(path, disk, &error));
    EXPECT_EQ(error, "Невозможно сохранить файл " + path.string() + ": " + c.reason);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no temporary left
  }
  // A save that works keeps the file's permissions.
  std::string error;
  ASSERT_TRUE(ini.SaveFile(path, &error)) << error;
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quillon
