// quillon-cli's settings-file subcommands, run as the user runs them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// Status is the tool's exit code, or -1 when the shell did not exit normally, for example when it
// was killed by a signal. out and err hold everything the command wrote to each stream.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps CR LF and code-page bytes as they are. A missing file gives an empty string,
// because the stream fails before the first read.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test gets its own temporary folder, with a random number in its name, and a settings file
// path office.qcf inside it. TearDown deletes the folder and everything in it, so recordings and
// captured output never carry over to the next test.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quillon-cli-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    file = dir / "office.qcf";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Arguments are quoted for the shell; none of the test's texts holds a single quote.
  Outcome Run(const std::vector<std::string>& args) {
    // QUILLON_CLI holds the path of the tool under test. It is quoted in the same way as the
    // arguments.
    std::string command = std::string("'") + QUILLON_CLI + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    // Both streams go to files in the test folder and are overwritten on every call, so each
    // Outcome holds only that call's output.
    command += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    // std::system returns a wait status, not the exit code. WIFEXITED and WEXITSTATUS take the
    // code out of it, so a tool that exits with 3 gives status 3.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
  }

  fs::path dir;
  fs::path file;
};

TEST_F(Cli, NewShowGetSet) {
  // `new` also creates a folder named after the file's stem: office.qcf gets office.messages.
  ASSERT_EQ(Run({"new", file.string()}).status, 0);
  EXPECT_TRUE(fs::is_directory(dir / "office.messages"));

  const Outcome tree = Run({"show", file.string()});
  EXPECT_EQ(tree.status, 0);
  // rfind at position 0 only matches at the very start, so this checks that the output begins with
  // these lines.
  EXPECT_EQ(tree.out.rfind("KT_BASE\tБаза настроек: office.qcf\n  SYSPARAM\tсистемные параметры\n", 0), 0u);
  EXPECT_NE(tree.out.find("    MAILBOX(19)\tящик 19: свободен\n"), std::string::npos);
  EXPECT_NE(tree.out.find("DEVICEINFO\tданные о системе\n"), std::string::npos);

  const Outcome table = Run({"show", file.string(), "TIMETABLE(1)"});
  EXPECT_EQ(table.status, 0);
  // Table rows are key, code, text and stored value, separated by tabs. For example, DayEnd[7] has
  // code 37, is shown as 23:59 and is stored as 2359.
  EXPECT_NE(table.out.find("NightNRings\t12\t1\t1\n"), std::string::npos);
  EXPECT_NE(table.out.find("DayEnd[7]\t37\t23:59\t2359\n"), std::string::npos);

  struct Case {
    std::vector<std::string> set;  // table, key, text
    std::string shown;
  };
  // The text given to `set` and the text `get` prints can differ. "1005" is shown as "05", and
  // "0930" as "09:30". A time typed with a colon, such as "18:15", is accepted as well.
  const Case cases[] = {
      {{"SYSPARAM", "DTMFLenMs", "120"}, "120"},
      {{"MENU(3)", "ActionDTMF[1]", "1005"}, "05"},
      {{"TIMETABLE(2)", "DayStart[1]", "0930"}, "09:30"},
      {{"TIMETABLE(2)", "DayEnd[1]", "18:15"}, "18:15"},
      {{"MENU(3)", "Desc", "Главное меню"}, "Главное меню"},
      {{"mailbox(4)", "ownernum", "201"}, "201"},  // names and keys ignore letter case
  };
  // All cases act on one file, so the values add up. After the loop, the tree shows mailbox 4
  // owned by 201 and `check` still passes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set[0] + " " + c.set[1]);
    const Outcome set = Run({"set", file.string(), c.set[0], c.set[1], c.set[2]});
    EXPECT_EQ(set.status, 0) << set.err;
    const Outcome get = Run({"get", file.string(), c.set[0], c.set[1]});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, c.shown + "\n");
  }
  EXPECT_NE(Run({"show", file.string()}).out.find("MAILBOX(4)\tящик 4: 201\n"), std::string::npos);
  EXPECT_EQ(Run({"check", file.string()}).status, 0);
}

// `new` on an existing file exits with 3 and leaves its bytes alone. With --force, the values go
// back to their defaults (DTMFLenMs from 120 back to 80), while files in the messages folder are
// kept byte for byte.
TEST_F(Cli, NewNeverDestroysAnExistingConfiguration) {
  ASSERT_EQ(Run({"new", file.string()}).status, 0);
  ASSERT_EQ(Run({"set", file.string(), "SYSPARAM", "DTMFLenMs", "120"}).status, 0);
  const fs::path voiceFile = dir / "office.messages" / "701" / "hello.wav";
  fs::create_directories(voiceFile.parent_path());
  std::ofstream(voiceFile) << "RIFF";
  const std::string before = Slurp(file);

  const Outcome refused = Run({"new", file.string()});
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.err, "quillon-cli new: " + file.string() +
                             " already exists; nothing was written (--force writes a fresh database over it)\n");
  EXPECT_EQ(Slurp(file), before);

  // Forced: the values start afresh, the recordings stay.
  EXPECT_EQ(Run({"new", "--force", file.string()}).status, 0);
  EXPECT_EQ(Run({"get", file.string(), "SYSPARAM", "DTMFLenMs"}).out, "80\n");
  EXPECT_EQ(Slurp(voiceFile), "RIFF");
  EXPECT_EQ(Run({"check", file.string()}).status, 0);
}

// --json may come before or after the file argument. Each part is searched for anywhere in the
// output.
TEST_F(Cli, JsonIsOneDocumentWithTheSameTexts) {
  ASSERT_EQ(Run({"new", file.string()}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {{"show", file.string(), "--json"},
       {"{\"tree\":{\"name\":\"KT_BASE\",\"description\":\"База настроек: office.qcf\",\"visible\":true,\"tables\":[",
        "{\"name\":\"SYSPARAM\",\"description\":\"системные параметры\",\"visible\":true,\"tables\":[]}",
        "\"deviceInfo\":{\"name\":\"DEVICEINFO\""}},
      {{"show", "--json", file.string(), "TIMETABLE(1)"},
       {"{\"table\":\"TIMETABLE(1)\",\"records\":[",
        "{\"key\":\"NightNRings\",\"code\":\"12\",\"text\":\"1\",\"stored\":\"1\"}"}},
      {{"get", file.string(), "SYSPARAM", "DTMFLenMs", "--json"},
       {"{\"table\":\"SYSPARAM\",\"key\":\"DTMFLenMs\",\"text\":\"80\",\"stored\":\"80\"}\n"}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Exactly one newline means the whole answer is a single line that ends the output.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << outcome.out;
    for (const std::string& part : c.parts) EXPECT_NE(outcome.out.find(part), std::string::npos) << part;
  }
}

// A refused `set` exits with 2, prints the validator's message on stderr and leaves the file byte
// for byte as it was. For example, 9 is below [10...1000], and "2460" is reported as 24:60.
TEST_F(Cli, RefusedTextLeavesTheFileUntouched) {
  ASSERT_EQ(Run({"new", file.string()}).status, 0);
  const std::string before = Slurp(file);
  struct Case {
    std::string table, key, text, message;
  };
  const Case cases[] = {
      {"SYSPARAM", "DTMFLenMs", "9",
       "DTMFLenMs (Длительность цифр DTMF(мс)) : 9 - вне диапазона допустимых значений: [10...1000]\n"},
      {"TIMETABLE(1)", "DayStart[1]", "2460", "24:60 - Недопустимый формат времени\n"},
      {"MENU(0)", "ActionTO", "20", "ActionTO (Действие - таймаут) : Недопустимый тип действия\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Outcome set = Run({"set", file.string(), c.table, c.key, c.text});
    EXPECT_EQ(set.status, 2);
    EXPECT_EQ(set.err, c.message);
    EXPECT_EQ(Slurp(file), before);
  }
}

TEST_F(Cli, ExitStatuses) {
  ASSERT_EQ(Run({"new", file.string()}).status, 0);
  // foreign.qcf names a ConfigID that no configuration accepts. bad.qcf has an accepted ConfigID
  // but DayMenu=77, which is outside [0...39].
  std::ofstream(dir / "foreign.qcf") << "[DEVICEINFO]\r\nConfigID=59\r\n";
  std::ofstream(dir / "bad.qcf") << "[TIMETABLE(1)]\r\nDayMenu=77\r\n[DEVICEINFO]\r\nConfigID=58\r\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string f = file.string();
  // The statuses here are: 1 for a bad command line, an unknown table or key, or the DEVICEINFO
  // table; 2 for file contents that are refused; 3 for a path that is missing or cannot be
  // written. An empty err means only the status is checked.
  const Case cases[] = {
      {{"show"}, 1, ""},
      {{"get", f, "SYSPARAM"}, 1, ""},
      {{"get", f, "NOSUCH", "x"}, 1, "quillon-cli: no table \"NOSUCH\"\n"},
      {{"get", f, "SYSPARAM", "NoSuchKey"}, 1, ""},
      {{"get", f, "CLOCK", "Time"}, 1, ""},  // the clock is not kept in the file
      {{"check", (dir / "foreign.qcf").string()}, 2, "Неизвестная конфигурация базы данных. Загрузка невозможна\n"},
      {{"check", (dir / "bad.qcf").string()},
       2,
       "[TIMETABLE(1)] DayMenu (Дневное меню) : 77 - вне диапазона допустимых значений: [0...39]\n"},
      {{"show", (dir / "foreign.qcf").string()}, 2, "Неизвестная конфигурация базы данных. Загрузка невозможна\n"},
      {{"check", (dir / "missing.qcf").string()}, 3, ""},
      {{"new", (dir / "no" / "such" / "x.qcf").string()}, 3, ""},
      {{"set", f, "SYSPARAM", "DTMFLenMs", "90", "extra"}, 1, ""},
      {{"set", f, "DEVICEINFO", "SerialNum", "5"}, 1, "quillon-cli set: \"DEVICEINFO\" is filled by the device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args.back() : c.args[0]);
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    if (!c.err.empty()) {
      EXPECT_EQ(outcome.err, c.err);
    }
  }
  // Every subcommand accepts --help, exits with 0 and starts its output with "Usage: quillon-cli"
  // followed by the command's name.
  for (const char* command : {"new", "show", "get", "set", "check"}) {
    const Outcome help = Run({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.out.rfind(std::string("Usage: quillon-cli ") + command, 0), 0u) << command;
  }
}

}  // namespace
