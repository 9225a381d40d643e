// Settings files that went through other hands (data/files): each one is opened by the loader and by
// quillon-cli, and each row says what value is read, what warning is given and what bytes the file
// holds after a `set`.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "../model/scripted_prompt.h"
#include "model/text.h"
#include "schema/settings_file.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Status is the exit code, or -1 when the shell did not exit normally. out and err are the whole
// captured streams.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Binary mode, so CR LF and code page 1251 bytes are compared unchanged.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each line gets its own newline, matching the tool's warnings on stderr. An empty list gives "".
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The lines of a code page 1251 file as UTF-8; false when a line break is not CR LF.
bool WindowsLines(const std::string& bytes, std::vector<std::string>& lines) {
  // Lines are appended to `lines` without clearing it first. The walk fails on a bare LF, on an
  // empty line with no CR, and on trailing bytes that have no final newline. For example,
  // "a\r\nb\n" pushes "a" and then returns false.
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos || end == start || bytes[end - 1] != '\r') return false;
    lines.push_back(Cp1251ToUtf8(bytes.substr(start, end - 1 - start)));
    start = end + 1;
  }
  return true;
}

// Texts that must match stderr exactly. kRefusedStart and kRefusedEnd are the two refused times in
// refused_time.qcf, reported in that order.
const char kNothingSaved[] =
    "quillon-cli set: nothing was saved: the file holds values that are refused (--force saves them as their "
    "defaults)";
const char kRefusedStart[] =
    "[TIMETABLE(1)] DayStart[3] (Время начала рабочего дня, [Среда]) : 25:99 - Недопустимый формат времени";
const char kRefusedEnd[] =
    "[TIMETABLE(1)] DayEnd[3] (Время конца рабочего дня, [Среда]) : 18:60 - Недопустимый формат времени";

struct Row {
  std::string fixture;
  std::string table, key;
  std::string stored;  // what the loader reads (stored form)
  std::string shown;   // what `get` prints
  std::vector<std::string> warnings;
  // This is the exit status of `check`. 2 means the file gives warnings even though it loads.
  int checkStatus;
  int setStatus;                        // of `set FILE SYSPARAM DTMFLenMs 120`
  std::vector<std::string> savedLines;  // in this order, each once; none: the file is byte-identical
  // When set, the row's folder loses write permission before `set` runs, and the file must be left
  // unchanged.
  bool readOnlyFolder = false;
};

// These lines, in this order, are expected after a `set` on each of the three encoding fixtures.
// Whatever the input's encoding or line ends, the saved file is code page 1251 with CR LF, and the
// comment and the key with the Cyrillic Es survive.
const std::vector<std::string> kUtf8Saved{"; Ключ СodeXferLocal начинается с русской С", "СodeXferLocal=*7",
                                          "DTMFLenMs=120", "Desc='Главное меню'", "ConfigID=58"};

const Row kRows[] = {
    {"utf8_bom.qcf", "SYSPARAM", "СodeXferLocal", "*7", "*7", {kUtf8FileNotice}, 0, 0, kUtf8Saved},
    {"utf8_lf.qcf", "MENU(3)", "Desc", "'Главное меню'", "Главное меню", {kUtf8FileNotice}, 0, 0, kUtf8Saved},
    {"cp1251_lf.qcf", "SYSPARAM", "СodeXferLocal", "*7", "*7", {}, 0, 0, kUtf8Saved},
    {"duplicate_section.qcf",
     "SYSPARAM",
     "DTMFLenMs",
     "100",
     "100",
     {"Секция [SYSPARAM] повторяется (строка 6); читается первая, повтор не читается"},
     2,
     0,
     {"[SYSPARAM]", "DTMFLenMs=120", "[SYSPARAM]", "DTMFLenMs=300"}},
    {"duplicate_key.qcf",
     "SYSPARAM",
     "DTMFLenMs",
     "100",
     "100",
     {"Ключ dtmflenms в секции [SYSPARAM] повторяется (строка 4); читается первый, повтор не читается"},
     2,
     0,
     {"DTMFLenMs=120", "dtmflenms=300"}},
    {"blanks.qcf",
     "MENU(3)",
     "Desc",
     "' Главное меню '",
     " Главное меню ",
     {},
     0,
     0,
     {"isVisible = 1", "DTMFLenMs = 120", "Desc = ' Главное меню ' "}},
    {"refused_time.qcf", "TIMETABLE(1)", "DayStart[3]", "0000", "00:00", {kRefusedStart, kRefusedEnd}, 2, 2, {}},
    {"device_info.qcf",
     "DEVICEINFO",
     "SerialNum",
     "123456",
     "123456",
     {},
     0,
     0,
     {"ModelCode=3", "SerialNum=123456", "SoftVer='2.01.07'", "ConfigID=58", "ConfigKey=77", "FreeSpaceBytes=4000000"}},
    {"device_info.qcf", "DEVICEINFO", "SoftVer", "'2.01.07'", "2.01.07", {}, 0, 3, {}, true},
};

class FileFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quillon-fixtures-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // A row may have taken write permission away from its folder. Without giving it back to dir
    // and to every subfolder, remove_all could not delete what is inside.
    fs::permissions(dir, fs::perms::all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(dir);
  }

  fs::path Copy(const std::string& fixture, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path target = folder / fixture;
    // Each row copies into a folder of its own, so the second device_info.qcf row does not see the
    // first row's save.
    fs::copy_file(fs::path(QUILLON_SCHEMA_TEST_DATA) / "files" / fixture, target, fs::copy_options::overwrite_existing);
    return target;
  }

  // Arguments are quoted for the shell; none of the test's texts holds a single quote. As root, an
  // unprivileged user runs it, so that a read-only folder is read-only for it too.
  Outcome Run(const std::vector<std::string>& args, bool unprivileged = false) {
    std::string command = std::string("'") + QUILLON_CLI + "'";
    // Root ignores folder permissions, so the read-only row would save anyway. setpriv runs the
    // tool as an unprivileged user and group, with its supplementary groups cleared.
    if (unprivileged && ::geteuid() == 0) command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(dir / "out"), ReadBytes(dir / "err")};
  }

  fs::path dir;
  testing::ScriptedPrompt prompt;
};

TEST_F(FileFixtures, LoaderAndCommandLineReadWarnAndSave) {
  int row = 0;
  for (const Row& c : kRows) {
    SCOPED_TRACE(c.fixture + " " + c.key);
    // row1, row2, ... in the order of kRows.
    const fs::path folder = dir / ("row" + std::to_string(++row));
    const fs::path file = Copy(c.fixture, folder);
    const std::string original = ReadBytes(file);

    // The loader.
    std::unique_ptr<Database> database;
    LoadReport report;
    // KeepDefaults lets the load go on, with refused values set to their defaults. The report then
    // holds file notices first and refused lines second, the same order the tool prints on stderr.
    ASSERT_TRUE(OpenDatabaseFile(database, file, prompt, &report, RefusedValues::KeepDefaults));
    EXPECT_EQ(database->FindTable(c.table)->FindRecord(c.key)->GetValue(), c.stored);
    std::vector<std::string> warnings = report.FileNotices();
    for (const std::string& line : report.RefusedLines()) warnings.push_back(line);
    EXPECT_EQ(warnings, c.warnings);
    // Loading alone must not write to the file.
    EXPECT_EQ(ReadBytes(file), original);

    // quillon-cli.
    const Outcome get = Run({"get", file.string(), c.table, c.key});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, c.shown + "\n");
    EXPECT_EQ(get.err, Joined(c.warnings));
    const Outcome check = Run({"check", file.string()});
    EXPECT_EQ(check.status, c.checkStatus);
    EXPECT_EQ(check.err, Joined(c.warnings));

    // Only the folder is made read-only; the file itself keeps its permissions.
    if (c.readOnlyFolder) fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    const Outcome set = Run({"set", file.string(), "SYSPARAM", "DTMFLenMs", "120"}, c.readOnlyFolder);
    EXPECT_EQ(set.status, c.setStatus) << set.err;
    const std::string saved = ReadBytes(file);
    if (c.savedLines.empty()) {
      EXPECT_EQ(saved, original);
      // An empty savedLines means an unchanged file and a folder that holds nothing but that file.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);  // no temporary left
    } else {
      EXPECT_EQ(set.err, Joined(c.warnings));
      std::vector<std::string> lines;
      ASSERT_TRUE(WindowsLines(saved, lines)) << "every line ends in CR LF";
      // `from` moves forward with each match, so the expected lines must appear in this order. The
      // count check makes a line listed twice, such as "[SYSPARAM]", appear exactly twice.
      auto from = lines.begin();
      for (const std::string& expected : c.savedLines) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected),
                  std::count(c.savedLines.begin(), c.savedLines.end(), expected))
            << expected;
        from = std::find(from, lines.end(), expected);
        EXPECT_NE(from, lines.end()) << expected << " out of order";
      }
      EXPECT_EQ(Run({"get", file.string(), "SYSPARAM", "DTMFLenMs"}).out, "120\n");
    }
    if (c.setStatus == 2) {
      // A refused file is reported first, and then the tool says it saved nothing.
      EXPECT_EQ(set.err, Joined(c.warnings) + kNothingSaved + "\n");
    }
    if (c.readOnlyFolder) {
      EXPECT_EQ(set.err, "quillon-cli set: Невозможно сохранить файл " + file.string() + ": Permission denied\n");
    }
  }
}

// --force saves the refused DayStart[3] and DayEnd[3] as 00:00 and 23:59, and afterwards the file
// passes `check`. DayStart[2], which was not refused, reads 08:00.
TEST_F(FileFixtures, ForceSavesRefusedValuesAsTheirDefaults) {
  const fs::path file = Copy("refused_time.qcf", dir);
  const Outcome set = Run({"set", file.string(), "SYSPARAM", "DTMFLenMs", "120", "--force"});
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.err, Joined({kRefusedStart, kRefusedEnd}));
  EXPECT_EQ(Run({"check", file.string()}).status, 0);
  const std::pair<const char*, const char*> values[] = {
      {"DayStart[2]", "08:00"}, {"DayStart[3]", "00:00"}, {"DayEnd[3]", "23:59"}};
  for (const auto& [key, shown] : values) {
    EXPECT_EQ(Run({"get", file.string(), "TIMETABLE(1)", key}).out, std::string(shown) + "\n") << key;
  }
}

}  // namespace
}  // namespace quillon
