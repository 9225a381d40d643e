/*
 * Exercises the settings-file layer directly. AssembleDatabase builds a database from the first
 * built-in device configuration; SaveDatabaseFile writes it as code page 1251 lines with CR LF and
 * sets up the ".messages" folder named after the file; OpenDatabaseFile reads such a file back;
 * FirstRefusedValue finds the first value the schema refuses. Each test works in its own random
 * temporary folder and uses ScriptedPrompt to collect what the loader tells the user and
 * FailingDisk to make writes fail. The tests pin down an order: the settings file is written
 * before the folder is touched, and a failed write leaves both as they were.
 */
#include "schema/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <random>

#include "../model/failing_disk.h"
#include "../model/scripted_prompt.h"
#include "model/text.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// The layout tests rely on this configuration having 6 timetables, 40 menus and 20 mailboxes.
const DeviceConfiguration& BuiltIn() {
  return DeviceConfigurations().front();
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Gives the code page 1251 bytes of a test text, so it can be searched for in a saved file.
std::string Cp1251(const std::string& utf8) {
  return *Utf8ToCp1251(utf8);
}

// Lines of a file without their line endings, as UTF-8.
std::vector<std::string> Lines(const fs::path& path) {
  // The whole file is decoded from code page 1251 first and then split on LF, with one trailing CR
  // dropped per line. A last line without LF is kept, and a file that ends in LF gives no empty
  // last line. For example, "a\r\nb" gives {"a", "b"}.
  std::vector<std::string> lines;
  std::string text = Cp1251ToUtf8(ReadBytes(path));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The lines of one section, header excluded, blank lines dropped.
std::vector<std::string> SectionLines(const std::vector<std::string>& lines, const std::string& section) {
  // Any line that starts with '[' is a header. It switches `inside` on only when it matches
  // exactly, so a repeated section's lines are joined together and "[MENU(3)]" does not pick up
  // "[MENU(39)]".
  std::vector<std::string> result;
  bool inside = false;
  for (const std::string& line : lines) {
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) result.push_back(line);
  }
  return result;
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir = fs::temp_directory_path() / ("quillon-schema-" + std::to_string(random()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path CopyFixture(const std::string& name) {
    const fs::path target = dir / name;
    // The source is always small.qcf, whatever the name. copy_file with default options throws
    // when the target already exists.
    fs::copy_file(fs::path(QUILLON_SCHEMA_TEST_DATA) / "small.qcf", target);
    return target;
  }

  fs::path dir;
  testing::ScriptedPrompt prompt;
};

TEST_F(SettingsFile, LayoutOfASavedDatabase) {
  // A fresh database saved once shows the full layout the built-in configuration writes.
  const fs::path file = dir / "fresh.qcf";
  auto db = AssembleDatabase(file, BuiltIn());
  ASSERT_TRUE(SaveDatabaseFile(*db, file));
  const std::vector<std::string> lines = Lines(file);

  std::vector<std::string> sections;
  for (const std::string& line : lines) {
    if (!line.empty() && line.front() == '[') sections.push_back(line);
  }
  // Sections come in a fixed order: each group header, such as TIMETABLES or MENUS, comes before
  // its numbered tables. Menus and mailboxes count from 0, timetables from 1.
  std::vector<std::string> expected{"[SYSPARAM]", "[EXTTABLE]", "[TIMETABLES]"};
  for (int n = 1; n <= 6; ++n) expected.push_back("[TIMETABLE(" + std::to_string(n) + ")]");
  expected.push_back("[MENUS]");
  for (int j = 0; j < 40; ++j) expected.push_back("[MENU(" + std::to_string(j) + ")]");
  expected.push_back("[MAILBOXES]");
  for (int k = 0; k < 20; ++k) expected.push_back("[MAILBOX(" + std::to_string(k) + ")]");
  expected.push_back("[SUBST]");
  expected.push_back("[DEVICEINFO]");
  EXPECT_EQ(sections, expected);

  const auto mailboxes = SectionLines(lines, "MAILBOXES");
  // A group header section holds only its visibility flag.
  EXPECT_EQ(mailboxes, std::vector<std::string>{"isVisible=1"});
  const auto mailbox = SectionLines(lines, "MAILBOX(0)");
  // 17 lines: isVisible followed by the mailbox's values, in the schema's order.
  ASSERT_EQ(mailbox.size(), 17u);
  EXPECT_EQ(mailbox[0], "isVisible=1");
  EXPECT_EQ(mailbox[1], "OwnerNum=-");
  EXPECT_EQ(mailbox[2], "Pwd=00");

  const auto sysparam = SectionLines(lines, "SYSPARAM");
  ASSERT_EQ(sysparam.size(), 28u);
  EXPECT_EQ(sysparam[15], "СodeXferLocal=*0*5*2");
  const auto timetable = SectionLines(lines, "TIMETABLE(2)");
  EXPECT_EQ(timetable[5], "NigtNRings=1");
  EXPECT_EQ(timetable[9], "DayOffOperNum=-");
  EXPECT_EQ(timetable[10], "DayStart[1]=0000");
  const auto menu = SectionLines(lines, "MENU(39)");
  EXPECT_EQ(menu[1], "Desc=''");
  EXPECT_EQ(menu[13], "ActionDTMF[0]=02");
  // The "\?" escapes keep the question-mark pairs from being read as trigraphs.
  EXPECT_EQ(SectionLines(lines, "DEVICEINFO"),
            (std::vector<std::string>{"ModelCode=0", "SerialNum=0", "SoftVer='?.?\?.?\?'", "ConfigID=58", "ConfigKey=0",
                                      "FreeSpaceBytes=0"}));
  // The Cyrillic Es of the key is the byte 0xD1.
  EXPECT_NE(ReadBytes(file).find("\xD1odeXferLocal=*0*5*2"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir / "fresh.messages"));
}

// Texts with letters and signs that code page 1251 holds (Ё, №, «») must survive a save, a load
// and a second save unchanged, together with a hidden table.
TEST_F(SettingsFile, SavedLoadedAndSavedAgainIsByteIdentical) {
  const fs::path first = dir / "first.qcf";
  const fs::path second = dir / "second.qcf";
  {
    auto db = AssembleDatabase(first, BuiltIn());
    ASSERT_TRUE(db->FindTable("MENU(3)")->FindRecord("Desc")->SetValue("Главное меню №1 «Ёж»"));
    ASSERT_TRUE(db->FindTable("MAILBOX(2)")->FindRecord("OwnerNum")->SetValue("201"));
    // MENU(0) has no ActionDIAL record, so FindRecord gives nullptr rather than throwing.
    ASSERT_TRUE(db->FindTable("MENU(0)")->FindRecord("ActionDIAL") == nullptr);
    ASSERT_TRUE(db->FindTable("MENU(0)")->FindRecord("ActionDTMF[2]")->SetValue("50*805*41"));
    db->FindTable("MENU(7)")->SetVisible(false);
    ASSERT_TRUE(SaveDatabaseFile(*db, first));
  }
  std::unique_ptr<Database> db;
  ASSERT_TRUE(OpenDatabaseFile(db, first, prompt));
  EXPECT_EQ(db->FindTable("MENU(3)")->FindRecord("Desc")->GetDisplayText(), "Главное меню №1 «Ёж»");
  EXPECT_FALSE(db->FindTable("MENU(7)")->IsVisible());
  // second starts as a copy of first, so this save updates an existing file. Identical bytes then
  // show that the update adds and reorders nothing.
  fs::copy_file(first, second);
  ASSERT_TRUE(SaveDatabaseFile(*db, second));
  EXPECT_EQ(ReadBytes(second), ReadBytes(first));
  // A clean round trip sends nothing to the prompt.
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_TRUE(prompt.errors.empty());
}

TEST_F(SettingsFile, HandMadeFileLoadsAndKeepsWhatItDoesNotKnow) {
  const fs::path file = CopyFixture("small.qcf");
  const std::string original = ReadBytes(file);
  std::unique_ptr<Database> db;
  ASSERT_TRUE(OpenDatabaseFile(db, file, prompt));
  EXPECT_EQ(db->currentFile, file);
  // Appending "" gives a trailing separator, the form messagesFolder is kept in: small.qcf becomes
  // small.messages/.
  EXPECT_EQ(db->messagesFolder, dir / "small.messages" / "");
  struct Case {
    std::string table, key, value;
  };
  const Case cases[] = {
      {"SYSPARAM", "Password[1]", "1234"},
      {"SYSPARAM", "СodeXferLocal", "*0*5*2"},  // the file's Latin-C key is someone else's
      {"SYSPARAM", "DTMFLenMs", "100"},
      {"SYSPARAM", "FlashLenMs", "200"},  // missing: keeps its default
      {"EXTTABLE", "ExtTable[0]", "200-299"},
      {"TIMETABLE(1)", "NightNRings", "5"},
      {"TIMETABLE(1)", "DayStart[1]", "0830"},
      {"MENU(3)", "Desc", "'Главное меню'"},
      {"MENU(3)", "ActionDTMF[1]", "1005"},
      {"MAILBOX(0)", "OwnerNum", "201"},
      {"DEVICEINFO", "SoftVer", "'1.02.03'"},  // loaded for display, kept until a device read
      {"DEVICEINFO", "SerialNum", "0"},
  };
  // FlashLenMs is missing from the file, so it keeps its default. The key spelled with a Latin C
  // is not the schema's key, so the Cyrillic-Es key keeps its default *0*5*2.
  for (const Case& c : cases) EXPECT_EQ(db->FindTable(c.table)->FindRecord(c.key)->GetValue(), c.value) << c.key;
  // The description is "меню 3 : " followed by Desc without its quotes.
  EXPECT_EQ(db->FindTable("MENU(3)")->GetDescription(), "меню 3 : Главное меню");
  // Visibility comes from the file, and a table the file does not mark as visible reads as hidden.
  const std::pair<const char*, bool> visibility[] = {
      {"SYSPARAM", true}, {"TIMETABLE(1)", true}, {"TIMETABLE(2)", false}, {"MENU(0)", false},
      {"MENU(3)", true},  {"MAILBOX(0)", false},  {"MAILBOX(1)", false},   {"SUBST", false},
  };
  for (const auto& [name, visible] : visibility) EXPECT_EQ(db->FindTable(name)->IsVisible(), visible) << name;

  ASSERT_TRUE(SaveDatabaseFile(*db, file));
  const std::string saved = ReadBytes(file);
  // What the model does not know stays byte for byte.
  for (const char* kept : {"; hand-made settings file: code page 1251, CRLF\r\n", "CodeXferLocal=*6\r\n",
                           "Installer=Иванов\r\n", "[ЗАМЕТКИ]\r\nТекст=не трогать\r\n"}) {
    EXPECT_NE(saved.find(Cp1251(kept)), std::string::npos) << kept;
  }
  EXPECT_EQ(saved.rfind(Cp1251("; hand-made"), 0), 0u);
  const auto lines = Lines(file);
  // A hidden table is written with isVisible=0 and all its values.
  const auto mailbox = SectionLines(lines, "MAILBOX(0)");
  ASSERT_EQ(mailbox.size(), 17u);
  EXPECT_EQ(mailbox[0], "isVisible=0");
  EXPECT_EQ(mailbox[1], "OwnerNum=201");
  EXPECT_EQ(SectionLines(lines, "MENU(0)").front(), "isVisible=0");
  // Existing keys keep their place, and the device information its values.
  EXPECT_EQ(SectionLines(lines, "DEVICEINFO"),
            (std::vector<std::string>{"ConfigID=58", "SoftVer='1.02.03'", "ModelCode=0", "SerialNum=0", "ConfigKey=0",
                                      "FreeSpaceBytes=0"}));
  // The save did change the file, because it added the schema's missing keys and sections.
  EXPECT_NE(saved, original);

  // Once saved, the file is stable.
  std::unique_ptr<Database> again;
  ASSERT_TRUE(OpenDatabaseFile(again, file, prompt));
  ASSERT_TRUE(SaveDatabaseFile(*again, file));
  EXPECT_EQ(ReadBytes(file), saved);
}

TEST_F(SettingsFile, FilesOfAnUnknownConfigurationAreRefused) {
  // Each content is refused as an unknown configuration: DEVICEINFO missing, ConfigID missing, not
  // a whole number, empty, followed by extra text, unknown (59), too large, or an empty file.
  const std::string cases[] = {
      "[SYSPARAM]\r\nisVisible=1\r\n",                   // no DEVICEINFO
      "[DEVICEINFO]\r\nModelCode=0\r\n",                 // no ConfigID
      "[DEVICEINFO]\r\nConfigID=abc\r\n",                // not a number
      "[DEVICEINFO]\r\nConfigID=\r\n",                   // empty
      "[DEVICEINFO]\r\nConfigID=58x\r\n",                // trailing garbage
      "[DEVICEINFO]\r\nConfigID=59\r\n",                 // no such configuration
      "[DEVICEINFO]\r\nConfigID=99999999999999999\r\n",  // out of range
      "",
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    const fs::path file = dir / "unknown.qcf";
    WriteBytes(file, content);
    // The database is created beforehand so the test can check that a refused open leaves the
    // caller's database in place.
    auto db = AssembleDatabase(dir / "kept.qcf", BuiltIn());
    Database* before = db.get();
    prompt.errors.clear();
    EXPECT_FALSE(OpenDatabaseFile(db, file, prompt));
    EXPECT_EQ(db.get(), before);
    // Exactly one error is shown: the fixed unknown-configuration message.
    EXPECT_EQ(prompt.errors, std::vector<std::string>{kUnknownConfigurationMessage});
    EXPECT_EQ(ReadBytes(file), content);
    const auto refused = FirstRefusedValue(file);
    ASSERT_TRUE(refused.has_value());
    // FirstRefusedValue gives the same message for these files without loading a database.
    EXPECT_STREQ(refused->what(), kUnknownConfigurationMessage);
  }
  std::unique_ptr<Database> db;
  // A missing file is reported by an exception, not by returning false.
  EXPECT_THROW(OpenDatabaseFile(db, dir / "missing.qcf", prompt), FileError);
}

TEST_F(SettingsFile, FirstRefusedValueNamesItsPlace) {
  struct Case {
    std::string content, section, key, message;
  };
  const Case cases[] = {
      {"[TIMETABLES]\r\n[TIMETABLE(1)]\r\nDayMenu=77\r\n", "TIMETABLE(1)", "DayMenu",
       "DayMenu (Дневное меню) : 77 - вне диапазона допустимых значений: [0...39]"},
      {"[SYSPARAM]\r\nDTMFLenMs=80\r\nPassword[1]=1\r\n", "SYSPARAM", "Password[1]",
       "Password[1] (Пароль настройки) : Недопустимая длина строки"},
      // Times report and go on; the check still finds them.
      {"[TIMETABLE(2)]\r\nDayStart[3]=2460\r\n", "TIMETABLE(2)", "DayStart[3]",
       "DayStart[3] (Время начала рабочего дня, [Среда]) : 24:60 - Недопустимый формат времени"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const fs::path file = dir / "bad.qcf";
    // A valid DEVICEINFO is appended so that the configuration is accepted and the case's value is
    // the first one refused.
    WriteBytes(file, c.content + "[DEVICEINFO]\r\nConfigID=58\r\n");
    const auto refused = FirstRefusedValue(file);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->section, c.section);
    EXPECT_EQ(refused->key, c.key);
    EXPECT_EQ(refused->what(), c.message);
  }
  const fs::path file = dir / "bad.qcf";
  WriteBytes(file, "[TIMETABLE(1)]\r\nDayMenu=77\r\n[DEVICEINFO]\r\nConfigID=58\r\n");
  std::unique_ptr<Database> db;
  // A plain OpenDatabaseFile call throws LoadError on the same DayMenu=77 that FirstRefusedValue
  // reports.
  EXPECT_THROW(OpenDatabaseFile(db, file, prompt), LoadError);
  WriteBytes(file, "[DEVICEINFO]\r\nConfigID=58\r\n");
  // A file with nothing refused gives an empty optional.
  EXPECT_FALSE(FirstRefusedValue(file).has_value());
}

// A save under the same name leaves the messages folder untouched, so stray.txt survives. A save
// under a new name empties the new folder, copies the whole tree into it, including nested
// folders, and points messagesFolder at it. The old folder is never deleted.
TEST_F(SettingsFile, MessagesFolderMovesWithTheFile) {
  const fs::path oldFile = dir / "a.qcf";
  auto db = AssembleDatabase(oldFile, BuiltIn());
  ASSERT_TRUE(SaveDatabaseFile(*db, oldFile));
  const fs::path oldFolder = dir / "a.messages";
  ASSERT_TRUE(fs::is_directory(oldFolder));
  fs::create_directories(oldFolder / "701");
  fs::create_directories(oldFolder / "60110" / "deep");
  WriteBytes(oldFolder / "701" / "hello.wav", "RIFF701");
  WriteBytes(oldFolder / "60110" / "deep" / "greet.wav", "RIFF60110");

  // Saving under the same name touches nothing.
  WriteBytes(oldFolder / "stray.txt", "x");
  ASSERT_TRUE(SaveDatabaseFile(*db, oldFile));
  EXPECT_TRUE(fs::exists(oldFolder / "stray.txt"));

  // Under a new name: the new folder is emptied and filled with a copy; the old one stays.
  const fs::path newFile = dir / "other" / "b.qcf";
  const fs::path newFolder = dir / "other" / "b.messages";
  fs::create_directories(newFolder / "old");
  WriteBytes(newFolder / "junk.wav", "junk");
  ASSERT_TRUE(SaveDatabaseFile(*db, newFile));
  EXPECT_EQ(db->messagesFolder, newFolder / "");
  EXPECT_TRUE(fs::exists(newFile));
  EXPECT_FALSE(fs::exists(newFolder / "junk.wav"));
  EXPECT_FALSE(fs::exists(newFolder / "old"));
  EXPECT_EQ(ReadBytes(newFolder / "701" / "hello.wav"), "RIFF701");
  EXPECT_EQ(ReadBytes(newFolder / "60110" / "deep" / "greet.wav"), "RIFF60110");
  EXPECT_EQ(ReadBytes(oldFolder / "701" / "hello.wav"), "RIFF701");
  EXPECT_TRUE(fs::exists(oldFolder / "stray.txt"));
}

TEST_F(SettingsFile, FolderThatCannotBeCreated) {
  const fs::path file = dir / "c.qcf";
  // A plain file sits where the messages folder must go, so the folder cannot be created.
  WriteBytes(dir / "c.messages", "a plain file in the way");
  auto db = AssembleDatabase(file, BuiltIn());
  // messagesFolder is set to a folder other than c.messages, so the save has to set up c.messages.
  db->messagesFolder = dir / "old.messages" / "";
  try {
    SaveDatabaseFile(*db, file);
    FAIL() << "no error";
  } catch (const MessagesFolderError& error) {
    // The message is kCannotCreateFolderMessage followed by the folder's path with a trailing
    // separator.
    EXPECT_EQ(error.what(), std::string(kCannotCreateFolderMessage) + (dir / "c.messages" / "").string());
  }
  EXPECT_TRUE(fs::exists(file));                             // the settings file is written first
  EXPECT_EQ(db->messagesFolder, dir / "old.messages" / "");  // and the voice files are still where they were
}

TEST_F(SettingsFile, AFailedCopyOfVoiceFilesNamesThem) {
  const fs::path oldFile = dir / "a.qcf";
  auto db = AssembleDatabase(oldFile, BuiltIn());
  ASSERT_TRUE(SaveDatabaseFile(*db, oldFile));
  // Three recordings: 4 bytes, 200000 bytes and 300000 bytes. Only the first fits under the limit
  // set below.
  for (const char* sub : {"701", "702", "60110"}) fs::create_directories(db->messagesFolder / sub);
  WriteBytes(db->messagesFolder / "701" / "small.wav", "RIFF");
  WriteBytes(db->messagesFolder / "60110" / "long.wav", std::string(200000, 'x'));
  WriteBytes(db->messagesFolder / "702" / "long.wav", std::string(300000, 'x'));

  // A file-size limit fails every write past it, even for root: the settings file fits, the long
  // recordings do not.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit before = limit;
  // 100000 bytes: the settings file and small.wav can be written, but both long recordings fail
  // part way.
  limit.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const fs::path newFile = dir / "b.qcf";
  std::string message;
  try {
    SaveDatabaseFile(*db, newFile);
  } catch (const MessagesFolderError& error) {
    message = error.what();
  }
  // The old limit and signal handling are restored before any check, so gtest's own output is
  // never cut off.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, SIG_DFL);

  // Every file that failed is listed by its path relative to the old folder, after both folder
  // paths.
  EXPECT_EQ(message, "Файлы сообщений не скопированы из папки " + (dir / "a.messages" / "").string() + " в папку " +
                         (dir / "b.messages" / "").string() + ": " + "60110/long.wav, 702/long.wav");
  EXPECT_TRUE(fs::exists(newFile));
  // The copy is incomplete, yet messagesFolder already points at the new folder because that
  // folder exists.
  EXPECT_EQ(db->messagesFolder, dir / "b.messages" / "");  // the new folder exists: it is the database's now
  EXPECT_EQ(ReadBytes(dir / "b.messages" / "701" / "small.wav"), "RIFF");
}

// Spellings with "..", with "." or without the trailing separator all name the current folder. The
// save must treat each as the same folder: it does not copy or empty anything, and it leaves
// messagesFolder exactly as spelled.
TEST_F(SettingsFile, TheSameFolderSpelledDifferentlyIsNotMoved) {
  const fs::path file = dir / "a.qcf";
  auto db = AssembleDatabase(file, BuiltIn());
  ASSERT_TRUE(SaveDatabaseFile(*db, file));
  fs::create_directories(dir / "a.messages" / "701");
  WriteBytes(dir / "a.messages" / "701" / "hello.wav", "RIFF");
  fs::create_directories(dir / "sub");
  for (const fs::path& spelling :
       {dir / "sub" / ".." / "a.messages" / "", dir / "." / "a.messages", dir / "a.messages"}) {
    SCOPED_TRACE(spelling.string());
    db->messagesFolder = spelling;
    ASSERT_TRUE(SaveDatabaseFile(*db, file));
    EXPECT_EQ(db->messagesFolder, spelling);
    EXPECT_EQ(ReadBytes(dir / "a.messages" / "701" / "hello.wav"), "RIFF");
  }
}

// The save fails while writing the settings file itself, so it must throw FileError, not
// MessagesFolderError. The message ends with the system's text for a full disk.
TEST_F(SettingsFile, AFullDiskKeepsTheOldFileAndNamesItsReason) {
  const fs::path file = CopyFixture("small.qcf");
  const std::string original = ReadBytes(file);
  std::unique_ptr<Database> db;
  ASSERT_TRUE(OpenDatabaseFile(db, file, prompt));
  db->messagesFolder = dir / "elsewhere.messages" / "";
  // Both budgets, 0 and 8192, must leave the same state behind: the old bytes, no temporary file,
  // and no messages folder created or moved.
  for (const std::size_t budget : {std::size_t{0}, std::size_t{8192}}) {
    testing::FailingDisk disk;
    disk.writeBudget = budget;
    try {
      SaveDatabaseFile(*db, file, disk);
      FAIL() << "no error";
    } catch (const MessagesFolderError&) {
      FAIL() << "the file was not written";
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), "Невозможно сохранить файл " + file.string() + ": No space left on device");
    }
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(db->messagesFolder, dir / "elsewhere.messages" / "");
    // The folder step never ran, so small.messages was not created.
    EXPECT_FALSE(fs::exists(dir / "small.messages"));
    // 1 entry: only small.qcf is left in dir.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);  // no temporary left
  }
}

TEST_F(SettingsFile, DeviceInformationIsKeptUntilADeviceReadReplacesIt) {
  const fs::path file = dir / "d.qcf";
  // The values come from the file. ConfigKey=nonsense is refused and keeps its default, 0, when
  // saved.
  WriteBytes(file,
             "[DEVICEINFO]\r\nModelCode=3\r\nSerialNum=123456\r\nSoftVer='2.01.07'\r\nConfigID=58\r\n"
             "ConfigKey=nonsense\r\n");
  std::unique_ptr<Database> db;
  LoadReport report;
  ASSERT_TRUE(OpenDatabaseFile(db, file, prompt, &report));
  EXPECT_EQ(db->deviceInfo->FindRecord("SerialNum")->GetValue(), "123456");
  EXPECT_EQ(db->deviceInfo->FindRecord("SoftVer")->GetValue(), "'2.01.07'");
  // A value the field refuses keeps its default and is reported; the loading goes on.
  ASSERT_EQ(report.RefusedLines().size(), 1u);
  EXPECT_EQ(report.refused.front().key, "ConfigKey");
  ASSERT_TRUE(SaveDatabaseFile(*db, file));
  EXPECT_EQ(SectionLines(Lines(file), "DEVICEINFO"),
            (std::vector<std::string>{"ModelCode=3", "SerialNum=123456", "SoftVer='2.01.07'", "ConfigID=58",
                                      "ConfigKey=0", "FreeSpaceBytes=0"}));

  // A read from the device replaces them; the configuration is still the database's own.
  db->deviceInfo->ParseDeviceLine("4 777 '3.00.01' 38 5 1000");
  ASSERT_TRUE(SaveDatabaseFile(*db, file));
  EXPECT_EQ(SectionLines(Lines(file), "DEVICEINFO"),
            (std::vector<std::string>{"ModelCode=4", "SerialNum=777", "SoftVer='3.00.01'", "ConfigID=58", "ConfigKey=5",
                                      "FreeSpaceBytes=1000"}));
}

TEST_F(SettingsFile, SavesThatWouldDestroyVoiceFilesAreRefused) {
  // The current folder lies inside the new one: emptying the new folder would delete it.
  const fs::path inner = dir / "b.messages" / "a.qcf";
  fs::create_directories(inner.parent_path());
  auto db = AssembleDatabase(inner, BuiltIn());
  ASSERT_TRUE(SaveDatabaseFile(*db, inner));
  WriteBytes(db->messagesFolder / "keep.wav", "RIFF");
  // The save is refused before anything is written: keep.wav, the old file and the missing b.qcf
  // all show it.
  EXPECT_THROW(SaveDatabaseFile(*db, dir / "b.qcf"), FileError);
  EXPECT_EQ(ReadBytes(dir / "b.messages" / "a.messages" / "keep.wav"), "RIFF");
  EXPECT_TRUE(fs::exists(inner));
  EXPECT_FALSE(fs::exists(dir / "b.qcf"));
  // A folder that cannot hold the file leaves nothing behind.
  EXPECT_THROW(SaveDatabaseFile(*db, dir / "missing" / "d.qcf"), FileError);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace quillon
