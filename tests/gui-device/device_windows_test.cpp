/*
 * Drives the device windows of Tfrm_read and the Tfrm_clock dialog against the simulator that
 * SimDevice starts. Options such as --log-period, --time-scale, --silent, --reset-steps and --err
 * shape how the simulator answers. Each test builds a Scenario of Then and When steps, where each
 * When pairs a condition with an action, and then opens the window modally; the steps press the
 * window's buttons while that call runs, and Done() is checked once it returns. File and yes/no
 * prompts go through the window's chooseSaveFile, chooseOpenFile and askYesNo hooks, and
 * sim.prompt records the messages shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "devicelink/clock_commands.h"
#include "devicelink/connection.h"
#include "devicelink/log_message_parser.h"
#include "shell/frm_clock.h"
#include "sim_fixture.h"

namespace quillon::test {
namespace {

// Returns an empty string for a cell with no item, so a row that is not filled compares as empty
// instead of dereferencing null.
QString Cell(QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

// Builds the demo database from DefaultConfiguration under the name demo.qcf; the transfer tests
// take their tables from its leaf tables.
std::unique_ptr<Database> DefaultDatabase() {
  return AssembleDatabase("demo.qcf", DefaultConfiguration());
}

// Logs in over the window's session with the value of the system parameters' Password[1] record.
// Every device line received during the connect is parsed into the database's device info, which
// is why callers assert on the result before any transfer.
bool ConnectTo(SimDevice& sim, Database& database) {
  const std::string password = database.sysParam->FindRecord("Password[1]")->GetValue();
  return Connect(sim.window->Session(), sim.ports, password, *database.deviceInfo,
                 [&database](const std::string& payload) { database.deviceInfo->ParseDeviceLine(payload); });
}

TEST(DiagnosticsWindow, StreamsFiltersAndSavesTheLog) {
  // --log-period 20 sets how the simulator streams log entries; the test stops after 20 rows,
  // whatever their timing.
  SimDevice sim({"--log-period", "20"});
  ASSERT_TRUE(sim.started);
  Tfrm_read& w = *sim.window;
  QTemporaryDir folder;
  const QString logFile = folder.filePath("log.txt");
  w.chooseSaveFile = [&](const QString&, const QString&) { return logFile; };
  Scenario scenario;
  scenario
      .Then([&] {
        const std::vector<QCheckBox*> boxes = PortBoxes(w);
        // Six port boxes are expected. Index 1 is the box captioned for port 2; it is unticked
        // before Start, so no row may come from port 2.
        ASSERT_EQ(boxes.size(), 6u);
        EXPECT_EQ(boxes[1]->text(), QStringLiteral("Порт 2"));
        boxes[1]->setChecked(false);
        Click(Button(w, "bt_LogStart"));
      })
      .When([&] { return Widget<QTableWidget>(w, "grd_Log")->rowCount() >= 20; },
            [&] { Click(Button(w, "bt_LogPause")); })
      .When([&] { return Button(w, "bt_LogStart")->isEnabled(); },
            [&] {
              // Start is enabled again once the pause took effect. Save writes through
              // chooseSaveFile into the temporary folder, and the window is closed only after
              // that.
              Button(w, "bt_LogSave")->click();
              Click(Button(w, "bt_LogClose"));
            });
  // Returns only after the scenario pressed bt_LogClose.
  EXPECT_EQ(w.ShowDiagnostics(), QDialog::Accepted);
  ASSERT_TRUE(scenario.Done());
  // No message may have been raised during the whole session, saving included.
  EXPECT_TRUE(sim.prompt.shown.empty());

  QTableWidget* log = Widget<QTableWidget>(w, "grd_Log");
  std::string expected;
  // The expected file text is rebuilt from the grid itself, so the check needs no knowledge of
  // what the simulator sent, only that the saved file matches the table line by line.
  for (int row = 0; row < log->rowCount(); ++row) {
    EXPECT_NE(Cell(log, row, 0), QStringLiteral("2"));
    expected += FormatLogFileLine(Cell(log, row, 0).toStdString(), Cell(log, row, 1).toStdString(),
                                  Cell(log, row, 2).toStdString(), Cell(log, row, 3).toStdString());
  }
  QFile saved(logFile);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), expected);
  EXPECT_EQ(Cell(log, 0, 2).size(), 17);
}

TEST(FirmwareWindow, UploadsThroughTheLoaderAfterThePowerCycle) {
  // The simulator runs with --time-scale 0.05. A 5000-byte image is handed over through
  // chooseOpenFile, and Next is pressed as soon as it is enabled.
  SimDevice sim({"--time-scale", "0.05"});
  ASSERT_TRUE(sim.started);
  Tfrm_read& w = *sim.window;
  QTemporaryDir folder;
  const QString image = WriteFirmwareImage(folder.path(), QByteArray(5000, 'F'));
  w.chooseOpenFile = [&](const QString&, const QString&) { return image; };
  Scenario scenario;
  scenario.When([&] { return Button(w, "bt_ULProgramNext")->isEnabled(); },
                [&] { Click(Button(w, "bt_ULProgramNext")); });
  EXPECT_EQ(w.ShowFirmwareUpload(), QDialog::Accepted);
  EXPECT_EQ(sim.prompt.shown,
            std::vector<std::string>{"message: Прошивка загружена успешно. Устройство перезапущено."});
  // A finished upload leaves the bar at 100 and the port closed, matching the restart message
  // above.
  EXPECT_EQ(Widget<QProgressBar>(w, "pb_ULProgram")->value(), 100);
  EXPECT_FALSE(sim.port.IsOpen());
}

TEST(FirmwareWindow, SilentLoaderIsCancelled) {
  // With --silent the loader stays quiet. The scenario presses Cancel once more than 5000 ms have
  // passed since Next, and the only message shown must be the cancel one.
  SimDevice sim({"--silent"});
  ASSERT_TRUE(sim.started);
  Tfrm_read& w = *sim.window;
  QTemporaryDir folder;
  const QString image = WriteFirmwareImage(folder.path(), "image");
  w.chooseOpenFile = [&](const QString&, const QString&) { return image; };
  QElapsedTimer sinceNext;
  Scenario scenario;
  scenario
      .When([&] { return Button(w, "bt_ULProgramNext")->isEnabled(); },
            [&] {
              sinceNext.start();
              Click(Button(w, "bt_ULProgramNext"));
            })
      .When([&] { return sinceNext.elapsed() > 5000; }, [&] { Click(Button(w, "bt_ULProgramCancel")); });
  // The dialog still closes with Accepted after a cancelled upload.
  EXPECT_EQ(w.ShowFirmwareUpload(), QDialog::Accepted);
  EXPECT_EQ(sim.prompt.shown, std::vector<std::string>{"message: Загрузка отменена."});
}

TEST(FullResetWindow, FollowsTheLoaderToTheEnd) {
  // --reset-steps lists five steps of 100 under the same time scale. askYesNo stands in for the
  // confirmation, checks its text and agrees.
  SimDevice sim({"--time-scale", "0.05", "--reset-steps", "100,100,100,100,100"});
  ASSERT_TRUE(sim.started);
  Tfrm_read& w = *sim.window;
  w.askYesNo = [](const QString& text) {
    EXPECT_EQ(text, QStringLiteral("Все настройки устройства будут сброшены. Продолжить?"));
    return true;
  };
  // Taken when the progress bar first shows, so it records whether Cancel was disabled while the
  // reset runs.
  bool cancelDisabled = false;
  Scenario scenario;
  scenario
      .When([&] { return Button(w, "bt_ULProgramNext")->isEnabled(); }, [&] { Click(Button(w, "bt_ULProgramNext")); })
      .When([&] { return Widget<QProgressBar>(w, "pb_ULProgram")->isVisible(); },
            [&] { cancelDisabled = !Button(w, "bt_ULProgramCancel")->isEnabled(); });
  EXPECT_EQ(w.ShowFullReset(), QDialog::Accepted);
  EXPECT_EQ(sim.prompt.shown, std::vector<std::string>{"message: Настройки сброшены."});
  EXPECT_TRUE(cancelDisabled);
  EXPECT_EQ(Widget<QProgressBar>(w, "pb_ULProgram")->value(), 100);
}

// skipSecond makes the simulator fail the second leaf table through --err; otherwise all three
// read cleanly.
struct ReadCase {
  const char* name;
  bool skipSecond;
};

TEST(TransferWindow, ReadsThreeTablesWithTheSecondSkippedOrAll) {
  for (const ReadCase& c : {ReadCase{"second skipped", true}, ReadCase{"all read", false}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Database> database = DefaultDatabase();
    std::vector<KT_TABLE*> leaves = database->LeafTables();
    ASSERT_GE(leaves.size(), 3u);
    QStringList arguments;
    // --err gets the second leaf's value followed by ":5". Only that table fails, so the first and
    // third must still read OK.
    if (c.skipSecond) arguments << "--err" << QString::fromStdString(leaves[1]->GetValue() + ":5");
    SimDevice sim(arguments);
    ASSERT_TRUE(sim.started);
    ASSERT_TRUE(ConnectTo(sim, *database));
    Tfrm_read& w = *sim.window;
    // The list is filled before the window opens, so the status bar starts at 0/3.
    for (int i = 0; i < 3; ++i) w.Transfer().transferList.push_back({leaves[i]->GetDescription(), leaves[i]});
    // Ignore is queued as the prompt's answer; the expected statuses show the read going on past
    // the failed table to the third.
    sim.prompt.answers = {ModalResult::Ignore};
    std::vector<QString> statuses;
    bool readyOffered = false;
    Scenario scenario;
    scenario
        .Then([&] {
          EXPECT_EQ(w.windowTitle(), QStringLiteral("Чтение настроек из устройства"));
          EXPECT_EQ(Widget<QLabel>(w, "sb1_2")->text(), QStringLiteral("0/3"));
          Click(Button(w, "bt_Read"));
        })
        .When([&] { return w.UiState() != Tfrm_read::usBusy && w.UiState() != Tfrm_read::usReady; },
              [&] {
                // The condition waits for any state other than busy and ready, meaning the read
                // ended. The statuses come from column 2 of the grid. Ready is pressed only when
                // it is shown, and Close otherwise.
                for (int r = 0; r < 3; ++r) statuses.push_back(Cell(Widget<QTableWidget>(w, "grd"), r, 2));
                readyOffered = Button(w, "bt_Ready")->isVisible();
                Click(readyOffered ? Button(w, "bt_Ready") : Button(w, "bt_Close"));
              });
    const int result = w.ShowRead();
    ASSERT_TRUE(scenario.Done());
    // With one error Ready stays hidden and the window closes Rejected; with none, Ready closes it
    // Accepted.
    if (c.skipSecond) {
      EXPECT_EQ(statuses, (std::vector<QString>{"OK", "Ошибка", "OK"}));
      EXPECT_FALSE(readyOffered);
      EXPECT_EQ(result, QDialog::Rejected);
      EXPECT_EQ(Widget<QLabel>(w, "sb1_1")->text(), QStringLiteral("Ошибок при чтении: 1"));
    } else {
      EXPECT_EQ(statuses, (std::vector<QString>{"OK", "OK", "OK"}));
      EXPECT_TRUE(readyOffered);
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_EQ(Widget<QLabel>(w, "sb1_1")->text(), QStringLiteral("Настройки прочитаны успешно"));
      // Asks the simulator for the first table's stored line. mid(3) drops the three-character "OK
      // " prefix of a control reply, so the rest compares with the line the table builds.
      const QString deviceLine = sim.demo.Control("get " + QString::fromStdString(leaves[0]->GetValue())).mid(3);
      EXPECT_EQ(QString::fromStdString(leaves[0]->BuildDeviceLine()).trimmed(), deviceLine.trimmed());
    }
    // Each case has its own database and simulator, so the session is closed before the next case.
    Disconnect(w.Session());
  }
}

TEST(TransferWindow, StopEndsAReadThatWaitsForTheDevice) {
  std::unique_ptr<Database> database = DefaultDatabase();
  std::vector<KT_TABLE*> leaves = database->LeafTables();
  SimDevice sim;
  ASSERT_TRUE(sim.started);
  ASSERT_TRUE(ConnectTo(sim, *database));
  Tfrm_read& w = *sim.window;
  w.Transfer().transferList.push_back({leaves[0]->GetDescription(), leaves[0]});
  // The device switched off: no answer for longer than the test waits.
  sim.demo.Control("power-cycle 10000");
  // Timed from the Read click. Stop comes after more than 300 ms of busy, and the read must be
  // over within 1000 ms, long before the powered-off device would answer.
  QElapsedTimer clock;
  Scenario scenario;
  scenario
      .Then([&] {
        clock.start();
        Click(Button(w, "bt_Read"));
      })
      .When([&] { return w.UiState() == Tfrm_read::usBusy && clock.elapsed() > 300; },
            [&] { Click(Button(w, "bt_Stop")); })
      .When([&] { return w.UiState() == Tfrm_read::usReady; }, [&] { Click(Button(w, "bt_Close")); });
  w.ShowRead();
  ASSERT_TRUE(scenario.Done());
  EXPECT_LT(clock.elapsed(), 1000);
  // Stopping shows only the interrupted-by-user message, with no other message.
  EXPECT_EQ(sim.prompt.shown, std::vector<std::string>{"message: Передача прервана пользователем"});
}

TEST(ClockWindow, FollowsTheDeviceAndSetsIt) {
  std::unique_ptr<Database> database = DefaultDatabase();
  SimDevice sim;
  ASSERT_TRUE(sim.started);
  ASSERT_TRUE(ConnectTo(sim, *database));
  ConsoleSession& session = sim.window->Session();
  // Sets the device to 6 May 2031, 07:08:09. ClockTime takes day, month, year, hour, minute and
  // second, in the same order setClock builds it below.
  ASSERT_TRUE(SetClock(session, *database->clock, ClockTime{6, 5, 2031, 7, 8, 9}));

  Tfrm_clock clock;
  // The dialog's readClock hook reads the device clock over the same session and gives nullopt
  // when the read fails.
  clock.readClock = [&]() -> std::optional<QDateTime> {
    ClockTime t;
    if (!ReadClock(session, *database->clock, t)) return std::nullopt;
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
  };
  std::optional<QDateTime> setTo;
  // The chosen time is recorded before it is written, so the test can check what the dialog passed
  // even if the write fails.
  clock.setClock = [&](const QDateTime& when) {
    setTo = when;
    const ClockTime t{when.date().day(),  when.date().month(),  when.date().year(),
                      when.time().hour(), when.time().minute(), when.time().second()};
    return SetClock(session, *database->clock, t);
  };
  EXPECT_EQ(clock.dtDate->maximumDate(), QDate(2099, 12, 31));
  Scenario scenario;
  scenario
      .Then([&] {
        // Until the first reading arrives, the date editor and OK stay disabled.
        EXPECT_FALSE(clock.dtDate->isEnabled());
        EXPECT_FALSE(clock.btn_Ok->isEnabled());
      })
      .When([&] { return clock.dtDate->isEnabled(); },
            [&] {
              // The dialog now shows the device date. Editing the time stops only the time from
              // following the device, while the date keeps following, and OK becomes available.
              EXPECT_EQ(clock.dtDate->date(), QDate(2031, 5, 6));
              clock.dtTime->setTime(QTime(22, 30, 0));  // as the user would: follows the device no more
              EXPECT_FALSE(clock.FollowTime());
              EXPECT_TRUE(clock.FollowDate());
              EXPECT_TRUE(clock.btn_Ok->isEnabled());
              Click(clock.btn_Ok);
            });
  EXPECT_EQ(clock.exec(), QDialog::Accepted);
  ASSERT_TRUE(setTo.has_value());
  // The value set combines the device's date with the user's 22:30:00, and reading the clock back
  // shows year 2031 and hour 22.
  EXPECT_EQ(*setTo, QDateTime(QDate(2031, 5, 6), QTime(22, 30, 0)));
  ClockTime now;
  ASSERT_TRUE(ReadClock(session, *database->clock, now));
  EXPECT_EQ(now.year, 2031);
  EXPECT_EQ(now.hour, 22);
  Disconnect(session);
}

}  // namespace
}  // namespace quillon::test
