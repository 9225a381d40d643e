// The traffic trace of the desktop program on the demo device: the tools menu's setting records each
// connection into the per-user traces folder, and the save command copies the newest trace.
#include "shell/trace_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "devicelink/trace_files.h"
#include "shell/application_windows.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode so the text compares byte for byte with the saved copy; a file
// that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts the entries of the traces folder using the error_code overloads, so nothing throws. A
// folder that does not exist counts as 0, and an error part way through returns the count reached
// so far.
std::size_t TraceCount() {
  std::size_t count = 0;
  std::error_code ignored;
  for (fs::directory_iterator it(TraceFolder(), ignored), end; !ignored && it != end; it.increment(ignored)) ++count;
  return count;
}

// Tests change only the count relative to the "before" count. With the setting on, one connect and
// disconnect adds exactly one trace. With it off, a second connect and disconnect adds none.
TEST(TraceCommands, TheSettingTracesEachConnectionAndTheNewestIsSaved) {
  QTemporaryDir folder;
  ShellEnvironment environment;
  environment.temporaryRoot = folder.path().toStdString();
  environment.currentDirectory = folder.path().toStdString();
  DeviceOptions options;
  // The simulator option makes Devices().Start bring up the demo device, so bt_Connect has
  // something to log in to.
  options.simulator = true;
  ApplicationWindows windows(environment, std::move(options));
  QString error;
  ASSERT_TRUE(windows.Devices().Start(&error)) << error.toStdString();
  Tfrm_main& main = windows.MainWindow();
  main.OpenStartupDatabase();
  TraceCommands& traces = windows.Traces();

  // If more than one top-level menu had this title, only the last one would decide the result.
  bool inTools = false;
  for (QAction* menu : main.menuBar()->actions()) {
    if (menu->text() == QStringLiteral("Инструменты"))
      inTools = menu->menu()->actions().contains(traces.mn_TraceTraffic);
  }
  EXPECT_TRUE(inTools);
  ASSERT_FALSE(traces.mn_TraceTraffic->isChecked());
  const std::size_t before = TraceCount();

  // Checking the action stores the setting at once; a fresh QSettings object reads it back.
  traces.mn_TraceTraffic->setChecked(true);
  EXPECT_TRUE(QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon")).value(kTraceTrafficKey).toBool());
  // The first click connects and the second disconnects; closing the port is what writes the "#
  // порт закрыт" line checked below.
  main.bt_Connect->click();
  ASSERT_TRUE(main.Connected());
  main.bt_Connect->click();
  ASSERT_EQ(TraceCount(), before + 1);
  const std::optional<fs::path> newest = NewestTrace(TraceFolder());
  ASSERT_TRUE(newest);
  const std::string trace = ReadAll(*newest);
  EXPECT_NE(trace.find("-> \" geto 90 \""), std::string::npos) << trace;
  EXPECT_NE(trace.find("-> \"***\\r\""), std::string::npos) << trace;
  // The trace must not contain this number anywhere.
  EXPECT_EQ(trace.find("5827"), std::string::npos) << trace;
  EXPECT_NE(trace.find("# порт закрыт"), std::string::npos) << trace;

  const fs::path saved = fs::path(folder.path().toStdString()) / "для поддержки.txt";
  // Replacing chooseFile makes SaveTrace write to a known path without showing a file dialog.
  traces.chooseFile = [&saved](const QString&) { return QString::fromStdString(saved.string()); };
  traces.SaveTrace();
  EXPECT_EQ(ReadAll(saved), trace);

  // With the setting off, the connection writes no new trace, so the count stays at before + 1.
  traces.mn_TraceTraffic->setChecked(false);
  main.bt_Connect->click();
  ASSERT_TRUE(main.Connected());
  main.bt_Connect->click();
  EXPECT_EQ(TraceCount(), before + 1);
}

}  // namespace
}  // namespace quillon::test
