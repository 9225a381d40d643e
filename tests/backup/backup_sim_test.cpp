// quillon-cli's backup, diff and restore against rm72x-sim, run as a user runs them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../devicelink/temp_folder.h"
#include "backup/backup_store.h"
#include "backup/database_diff.h"
#include "child_process.h"
#include "model/device_configuration.h"
#include "schema/settings_file.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::TempFolder;

// Holds the CLI's exit status, or -1 when it did not exit normally, together with its captured
// stdout and stderr.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real CLI binary through the shell against the simulator's pseudo-terminal. The data
// folder is redirected into a temporary folder, so backups land where the test can list them.
class BackupSimTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::unique_ptr<ChildProcess> sim;
  // This is the device path the simulator prints as its first line; Cli passes it with --port.
  std::string pty;

  // Matches the XDG_DATA_HOME that Cli sets, so backups made by the CLI appear here.
  fs::path Backups() const { return folder.Path() / "data" / "ORMA" / "Quillon" / "backups"; }

  // Must run before any Cli call that uses --port, because pty stays empty until the simulator
  // reports it.
  void Start(std::vector<std::string> args = {}) {
    sim = std::make_unique<ChildProcess>(RM72X_SIM_PATH, args);
    pty = sim->FirstLine();
    ASSERT_FALSE(pty.empty());
  }

  // Arguments are quoted for the shell; none of the test's texts holds a single quote.
  Outcome Cli(const std::vector<std::string>& args) {
    // XDG_DATA_HOME is set only for this command and points into the temporary folder.
    std::string command = "XDG_DATA_HOME='" + (folder.Path() / "data").string() + "' '" + QUILLON_CLI_PATH + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    // stdin is /dev/null so the CLI has no input to wait for, and both output streams go to files
    // that are read back after it exits.
    command += " </dev/null >'" + folder / "out" + "' 2>'" + folder / "err" + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, and WIFEXITED and WEXITSTATUS take the exit code out of
    // it.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TempFolder::Read(folder / "out"), TempFolder::Read(folder / "err")};
  }

  // A settings file of the default configuration with the given values (TABLE, KEY, TEXT).
  std::string MakeFile(const std::string& name, const std::vector<std::array<std::string, 3>>& values = {}) {
    // Starts from the default configuration. Each requested value must name an existing table and
    // record and be accepted, or the expectation fails.
    std::unique_ptr<Database> database = AssembleDatabase(name, DefaultConfiguration());
    for (const auto& [table, key, text] : values) {
      KT_TABLE* found = database->FindTable(table);
      EXPECT_TRUE(found && found->FindRecord(key) && found->FindRecord(key)->SetValue(text)) << table << " " << key;
    }
    const std::string path = folder / name;
    SaveDatabaseFile(*database, path);
    return path;
  }

  // Opens without prompting; if opening fails, the expectation fails and the pointer is left
  // empty.
  static std::unique_ptr<Database> Open(const fs::path& path) {
    std::unique_ptr<Database> database;
    EXPECT_TRUE(OpenDatabaseFile(database, path, NoPrompt())) << path;
    return database;
  }
};

// The simulator's store starts with these values when a test passes --store; DTMFLenMs 150 differs
// from the 120 that the first test writes.
const std::vector<std::array<std::string, 3>> kSeed = {{"SYSPARAM", "DTMFLenMs", "150"},
                                                       {"SYSPARAM", "Password[2]", "4321"}};

TEST_F(BackupSimTest, AWriteLeavesABackupOfTheEarlierStateAndRestoreBringsItBack) {
  const std::string seed = MakeFile("seed.qcf", kSeed);
  Start({"--store", seed});
  const std::string wanted = MakeFile("wanted.qcf", {{"SYSPARAM", "DTMFLenMs", "120"}});

  // The write must read the device into a backup before it writes the wanted file.
  const Outcome write = Cli({"write", wanted, "--port", pty});
  EXPECT_EQ(write.status, 0) << write.err;
  const auto backups = ListBackups(Backups());
  ASSERT_EQ(backups.size(), 1u) << write.err;
  EXPECT_NE(write.err.find(backups[0].path.string()), std::string::npos);
  // The test expects the serial and firmware recorded in the backup to come from the simulated
  // device.
  EXPECT_EQ(backups[0].serial, "2400117");
  EXPECT_FALSE(backups[0].firmware.empty());
  // This write leaves no messages folder next to the backup.
  EXPECT_FALSE(fs::exists(MessagesFolderOf(backups[0].path)));
  // Every value of the backup is the device's before the write.
  const auto differences = CompareDatabases({*Open(seed)}, {*Open(backups[0].path)});
  EXPECT_TRUE(differences.empty()) << differences.front().key;

  // After the write the device holds the file.
  const Outcome same = Cli({"diff", wanted, "--port", pty});
  EXPECT_EQ(same.status, 0) << same.out << same.err;
  EXPECT_EQ(same.out, "");

  const Outcome listed = Cli({"backups", "--port", pty});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find(backups[0].path.string()), std::string::npos);

  const Outcome restore = Cli({"restore", backups[0].path.string(), "--port", pty});
  EXPECT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(ListBackups(Backups()).size(), 2u);  // the restore backed up what it overwrote
  // After the restore, the device matches the first backup again, so diff exits 0.
  const Outcome back = Cli({"diff", backups[0].path.string(), "--port", pty});
  EXPECT_EQ(back.status, 0) << back.out << back.err;
}

TEST_F(BackupSimTest, The21stBackupRemovesTheOldest) {
  Start();
  const std::string file = MakeFile("office.qcf");
  // Creates twenty backups of the simulated device's serial, one per day, plus a file of another
  // serial that pruning must leave alone.
  for (int day = 1; day <= 20; ++day) {
    fs::create_directories(Backups());
    fs::copy_file(file, Backups() / BackupFileName("2400117", {2025, 1, day, 12, 0, 0}));
  }
  folder.Write("data/ORMA/Quillon/backups/" + BackupFileName("99", {2020, 1, 1, 0, 0, 0}), "another device");

  // Writing only the SYSPARAM table still makes a backup, the 21st of this serial.
  const Outcome write = Cli({"write", file, "SYSPARAM", "--port", pty});
  EXPECT_EQ(write.status, 0) << write.err;
  const auto backups = ListBackups(Backups(), "2400117");
  // The new backup sorts first and only the day-1 backup is gone, which makes kBackupsKept 20
  // here.
  ASSERT_EQ(backups.size(), kBackupsKept);
  EXPECT_GT(backups.front().stamp.year, 2025);
  EXPECT_EQ(backups.back().stamp.day, 2);
  EXPECT_FALSE(fs::exists(Backups() / BackupFileName("2400117", {2025, 1, 1, 12, 0, 0})));
  EXPECT_EQ(ListBackups(Backups(), "99").size(), 1u);
}

TEST_F(BackupSimTest, AFailedBackupReadStopsTheWriteAndSaysWhy) {
  const std::string seed = MakeFile("seed.qcf", kSeed);
  // The simulator gets the --err arguments, and under them the test expects reading the device to
  // fail.
  Start({"--store", seed, "--err", "0:2"});
  const std::string wanted = MakeFile("wanted.qcf", {{"MENU(1)", "Desc", "Office"}});

  const Outcome write = Cli({"write", wanted, "--port", pty});
  // The test expects exit status 4, the reasons on stderr and no success message on stdout.
  EXPECT_EQ(write.status, 4);
  EXPECT_NE(write.err.find("Резервная копия не сделана: настройки устройства не прочитаны"), std::string::npos)
      << write.err;
  EXPECT_NE(write.err.find("Запись не выполнена"), std::string::npos);
  EXPECT_EQ(write.out.find("Настройки записаны"), std::string::npos);
  EXPECT_TRUE(ListBackups(Backups()).empty());
  // Nothing was written: the menu still differs from the device.
  const Outcome diff = Cli({"diff", wanted, "--port", pty});
  EXPECT_EQ(diff.status, 2);  // the device's system parameters cannot be read at all
  // Reading only MENU(1) still works, and it matches the default, so the Office description did
  // not reach the device.
  const Outcome menus = Cli({"read", folder / "menus.qcf", "MENU(1)", "--port", pty});
  ASSERT_EQ(menus.status, 0) << menus.err;
  EXPECT_EQ(CompareDatabases({*Open(folder / "menus.qcf")}, {*Open(MakeFile("default.qcf"))}).size(), 0u);
}

TEST_F(BackupSimTest, DiffOfFilesShowsExactlyTheChangedField) {
  const std::string file = MakeFile("office.qcf");
  fs::copy_file(file, folder / "copy.qcf");
  const Outcome same = Cli({"diff", file, file});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  ASSERT_EQ(Cli({"set", folder / "copy.qcf", "SYSPARAM", "DTMFLenMs", "120"}).status, 0);
  const Outcome one = Cli({"diff", file, folder / "copy.qcf"});
  // In these tests diff exits 0 when equal, 1 when there are differences and 2 when a side cannot
  // be read.
  EXPECT_EQ(one.status, 1);
  std::vector<std::string> fieldLines;
  std::istringstream lines(one.out);
  for (std::string line; std::getline(lines, line);) {
    // Field lines in the text output are the ones indented by two spaces.
    if (line.rfind("  ", 0) == 0) fieldLines.push_back(line);
  }
  ASSERT_EQ(fieldLines.size(), 1u) << one.out;
  EXPECT_NE(fieldLines[0].find("(DTMFLenMs): "), std::string::npos);
  // The changed value appears after the '|' in that line.
  EXPECT_NE(fieldLines[0].find("| 120"), std::string::npos) << fieldLines[0];

  const Outcome json = Cli({"diff", file, folder / "copy.qcf", "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_NE(json.out.find("\"key\":\"DTMFLenMs\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"right\":\"120\""), std::string::npos);

  const Outcome trouble = Cli({"diff", file, folder / "missing.qcf"});
  EXPECT_EQ(trouble.status, 2);
}

}  // namespace
}  // namespace quillon
