/*
 * Start-up of the shell window and the helpers around it: the first start with fresh settings, the
 * private working folder and its handling of links, command-line files that fall back to the
 * untitled database, the handler that shows an escaping error and carries on, and the free-space
 * figure of the device panel. Window tests go through ShellFixture: StartWindow builds the main
 * window from the given arguments, and prompt.messages records the messages shown while it starts.
 * The plain TEST cases call the helpers directly, with no window.
 */
#include <sys/stat.h>

#include <QSettings>

#include "model/kt_table.h"
#include "schema/database.h"
#include "schema/settings_file.h"
#include "shell/database_tree_view.h"
#include "shell/quillon_application.h"
#include "shell/working_folder.h"
#include "shell_fixture.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using testing::ShellFixture;
using testing::WriteFile;

class StartupTest : public ShellFixture {};

// Gives the permission bits plus the setuid, setgid and sticky bits of the entry itself. lstat
// does not follow a link, so a link reports its own mode. A failed lstat leaves the zeroed status,
// giving 0.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Seeds the stored settings as a first start would meet them: no ComPort, and a ConfigID that
// toInt cannot read. The window must treat that ConfigID as missing and write its defaults back:
// port 1 and configuration 58.
TEST_F(StartupTest, FirstStartShowsTheUntitledDatabaseAndStoresTheDefaults) {
  QSettings settings(QStringLiteral("ORMA"), QStringLiteral("Quillon"));
  settings.remove(QStringLiteral("ComPort"));
  settings.setValue(QStringLiteral("ConfigID"), QStringLiteral("abc"));  // not a number: like a missing one
  settings.sync();

  Tfrm_main& window = StartWindow();
  EXPECT_EQ(window.State(), ShellState::Clean);
  EXPECT_TRUE(window.Untitled());
  // The untitled database has a path in the working folder under the temporary root, but stays
  // only a name until it is saved.
  EXPECT_EQ(window.CurrentFile(), TemporaryRoot() / "quillon" / "noname.qcf");
  EXPECT_FALSE(fs::exists(window.CurrentFile())) << "nothing is written for the untitled database";
  EXPECT_TRUE(fs::is_directory(window.MessagesFolder()));
  EXPECT_EQ(window.kt_treeview->topLevelItem(0)->text(0), QStringLiteral("База настроек: noname.qcf"));
  // Synced again so this QSettings object reads what the window has written since the first sync.
  settings.sync();
  EXPECT_EQ(settings.value(QStringLiteral("ComPort")).toInt(), 1);
  EXPECT_EQ(settings.value(QStringLiteral("ConfigID")).toInt(), 58);
  EXPECT_EQ(window.ComPort(), 1);
}

// The old file and the old messages tree are removed, and the link inside the folder is removed as
// a link: the file in the folder it points to must survive. The folder starts at 0755 so the test
// can see PrepareWorkingFolder tighten it to owner-only 0700.
TEST(WorkingFolder, IsPrivateAndEmptiedWithoutFollowingLinks) {
  QTemporaryDir temporary;
  const fs::path root = temporary.path().toStdString();
  const fs::path outside = root / "outside";
  WriteFile(outside / "keep.txt", "keep");
  const fs::path folder = root / "quillon";
  WriteFile(folder / "old.qcf", "x");
  WriteFile(folder / "noname.messages" / "701" / "a.wav", "x");
  fs::create_directory_symlink(outside, folder / "link");
  ::chmod(folder.c_str(), 0755);

  EXPECT_EQ(PrepareWorkingFolder(root), folder);
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

// The working folder's name is taken by a link to another folder. PrepareWorkingFolder must pick a
// different folder beside it under the same root, owner-only, and leave the link's target alone.
TEST(WorkingFolder, ALinkInPlaceOfTheFolderIsNotUsed) {
  QTemporaryDir temporary;
  const fs::path root = temporary.path().toStdString();
  const fs::path outside = root / "outside";
  WriteFile(outside / "keep.txt", "keep");
  fs::create_directory_symlink(outside, root / "quillon");

  const fs::path folder = PrepareWorkingFolder(root);
  EXPECT_NE(folder, root / "quillon");
  EXPECT_EQ(folder.parent_path(), root);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

// ConfigID 12 names a configuration the program does not know. The file is refused with exactly
// that one message, and the window starts as it would with no argument.
TEST_F(StartupTest, CommandLineFileOfAnUnknownConfigurationFallsBackToTheUntitledDatabase) {
  WriteFile(Root() / "foreign.qcf", "[DEVICEINFO]\r\nConfigID=12\r\n");
  Tfrm_main& window = StartWindow({"foreign.qcf"});
  EXPECT_EQ(prompt.messages, std::vector<std::string>{kUnknownConfigurationMessage});
  EXPECT_TRUE(window.Untitled());
  EXPECT_EQ(window.State(), ShellState::Clean);
  EXPECT_EQ(window.CurrentFile().filename(), "noname.qcf");
}

// A file that does not exist gives exactly one message, whatever its text, and the same untitled
// fallback.
TEST_F(StartupTest, CommandLineFileThatCannotBeReadFallsBackWithItsMessage) {
  Tfrm_main& window = StartWindow({"missing.qcf"});
  EXPECT_EQ(prompt.messages.size(), 1u);
  EXPECT_TRUE(window.Untitled());
  EXPECT_EQ(window.State(), ShellState::Clean);
}

// The database is saved in its own scope, so the database object is gone before the window reads
// the file.
TEST_F(StartupTest, RelativeCommandLinePathOpensFromTheCurrentFolder) {
  {
    auto database = AssembleDatabase(Root() / "cfg" / "office.qcf", DefaultConfiguration());
    fs::create_directories(Root() / "cfg");
    SaveDatabaseFile(*database, Root() / "cfg" / "office.qcf");
  }
  // The path goes down into cfg, back up and in again. The current file must come out as
  // Root()/cfg/office.qcf, and the tree header shows the file name only.
  Tfrm_main& window = StartWindow({"--simulator", "cfg/../cfg/office.qcf"});
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_FALSE(window.Untitled());
  EXPECT_EQ(window.CurrentFile(), Root() / "cfg" / "office.qcf");
  EXPECT_EQ(window.kt_treeview->topLevelItem(0)->text(0), QStringLiteral("База настроек: office.qcf"));
}

// An object whose event handling fails the way a command can.
class FailingObject : public QObject {
 public:
  bool event(QEvent*) override { throw std::runtime_error("Невозможно создать папку: /x"); }
};

// DeliverShowingErrors runs the callable and catches what escapes it. It shows the text of a
// std::exception, or a fixed text for anything else, through the prompt it is given and returns
// false.
TEST(ApplicationHandler, ShowsAnEscapingErrorAndGoesOn) {
  testing::ScriptedPrompt prompt;
  FailingObject failing;
  QEvent event(QEvent::User);
  EXPECT_FALSE(DeliverShowingErrors(prompt, [&] { return failing.event(&event); }));
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Невозможно создать папку: /x"});
  // A thrown int is not a std::exception, so only the generic text can be shown.
  EXPECT_FALSE(DeliverShowingErrors(prompt, []() -> bool { throw 7; }));
  EXPECT_EQ(prompt.messages.back(), "Неизвестная ошибка");
  // The application object delivers through it: with no prompt lent the error goes nowhere.
  EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
  // The count stays at two: the error raised through sendEvent did not reach this prompt.
  EXPECT_EQ(prompt.messages.size(), 2u);
}

// FreeSpaceMinutes turns a byte count given as text into whole minutes, rounding down at 240000
// bytes a minute: 239999 gives 0, 240000 gives 1, 14400000 gives 60. Empty text, trailing letters,
// a bare sign and a number past the range of long long all give 0.
TEST(DevicePanel, FreeSpaceInWholeMinutes) {
  struct Case {
    const char* bytes;
    long long minutes;
  };
  for (const Case& row : {Case{"239999", 0}, Case{"240000", 1}, Case{"14400000", 60}, Case{"", 0}, Case{"12ab", 0},
                          Case{"-", 0}, Case{"99999999999999999999", 0}}) {
    EXPECT_EQ(FreeSpaceMinutes(row.bytes), row.minutes) << row.bytes;
  }
}

}  // namespace
}  // namespace quillon
