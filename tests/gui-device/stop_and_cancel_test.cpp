// Every wait of the transfer window on the device ends with the button the user has for it: "Стоп"
// during a write, "Отмена" of firmware upload and full reset before "Далее" and during the power cycle,
// "Закрыть" while the diagnostics log logs in to a device that does not answer.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "devicelink/connection.h"
#include "sim_fixture.h"

namespace quillon::test {
namespace {

TEST(StopAndCancel, StopEndsAWriteThatWaitsForTheDevice) {
  std::unique_ptr<Database> database = AssembleDatabase("demo.qcf", DefaultConfiguration());
  SimDevice sim;
  ASSERT_TRUE(sim.started);
  const std::string password = database->sysParam->FindRecord("Password[1]")->GetValue();
  ASSERT_TRUE(Connect(sim.window->Session(), sim.ports, password, *database->deviceInfo, nullptr));
  Tfrm_read& w = *sim.window;
  KT_TABLE* table = database->LeafTables().front();
  w.Transfer().transferList.push_back({table->GetDescription(), table});
  w.deviceInfo = database->deviceInfo.get();
  sim.demo.Control("power-cycle 10000");  // no answer for longer than the test waits
  QElapsedTimer clock;
  qint64 stoppedAfter = -1;
  Scenario scenario;
  scenario
      .Then([&] {
        clock.start();
        Click(Button(w, "bt_Write"));
      })
      .When([&] { return w.UiState() == Tfrm_read::usBusy && clock.elapsed() > 300; },
            [&] {
              clock.start();
              Click(Button(w, "bt_Stop"));
            })
      // The run ends and reads the device information, which waits in turn: Stop ends that wait too.
      .When([&] { return !sim.prompt.shown.empty() && clock.elapsed() > 300; },
            [&] {
              EXPECT_EQ(w.UiState(), Tfrm_read::usBusy);
              EXPECT_TRUE(Button(w, "bt_Stop")->isEnabled());
              clock.start();
              Click(Button(w, "bt_Stop"));
            })
      .When([&] { return w.UiState() != Tfrm_read::usBusy; },
            [&] {
              stoppedAfter = clock.elapsed();
              Click(Button(w, "bt_Close"));
            });
  EXPECT_EQ(w.ShowWrite(), QDialog::Rejected);
  ASSERT_TRUE(scenario.Done());
  EXPECT_EQ(w.UiState(), Tfrm_read::usReady);
  // Each stopped exchange says so; nothing else was asked.
  EXPECT_EQ(sim.prompt.shown, std::vector<std::string>(2, "message: Передача прервана пользователем"));
  EXPECT_GE(stoppedAfter, 0);
  EXPECT_LT(stoppedAfter, 700);
}

struct LoaderCancel {
  const char* name;
  bool firmware;
  bool afterNext;  // cancel while the power cycle is awaited, else before "Далее"
  const char* message;
};

TEST(StopAndCancel, CancelEndsTheLoaderJobsWhileTheyWait) {
  QTemporaryDir folder;
  const QString image = WriteFirmwareImage(folder.path(), "image");
  for (const LoaderCancel& c : {LoaderCancel{"firmware before Next", true, false, "message: Загрузка отменена."},
                                LoaderCancel{"firmware in the power cycle", true, true, "message: Загрузка отменена."},
                                LoaderCancel{"reset before Next", false, false, "message: Операция отменена."},
                                LoaderCancel{"reset in the power cycle", false, true, "message: Операция отменена."}}) {
    SCOPED_TRACE(c.name);
    SimDevice sim;
    ASSERT_TRUE(sim.started);
    sim.ports.beforeAdapterPoll = nullptr;  // nobody switches the device off and on
    Tfrm_read& w = *sim.window;
    w.chooseOpenFile = [&](const QString&, const QString&) { return image; };
    w.askYesNo = [](const QString&) { return true; };
    QElapsedTimer clock;
    Scenario scenario;
    scenario
        .When([&] { return Button(w, "bt_ULProgramCancel")->isEnabled(); },
              [&] {
                if (c.afterNext) Click(Button(w, "bt_ULProgramNext"));
                clock.start();
              })
        .When([&] { return clock.isValid() && clock.elapsed() > 400; },
              [&] {
                clock.start();
                Click(Button(w, "bt_ULProgramCancel"));
              });
    EXPECT_EQ(c.firmware ? w.ShowFirmwareUpload() : w.ShowFullReset(), QDialog::Accepted);
    ASSERT_TRUE(scenario.Done());
    EXPECT_LT(clock.elapsed(), 700);
    EXPECT_EQ(sim.prompt.shown, std::vector<std::string>{c.message});
    EXPECT_EQ(sim.demo.Control("state"), QStringLiteral("OK logged-out"));
    EXPECT_FALSE(sim.port.IsOpen());
  }
}

TEST(StopAndCancel, CloseEndsTheDiagnosticsLoginToASilentDevice) {
  SimDevice sim({"--silent"});
  ASSERT_TRUE(sim.started);
  Tfrm_read& w = *sim.window;
  QElapsedTimer clock;
  Scenario scenario;
  scenario.Then([&] { Click(Button(w, "bt_LogStart")); })
      .When([&] { return !Button(w, "bt_LogStart")->isEnabled(); }, [&] { clock.start(); })
      .When([&] { return clock.isValid() && clock.elapsed() > 300; },
            [&] {
              clock.start();
              Click(Button(w, "bt_LogClose"));
            });
  EXPECT_EQ(w.ShowDiagnostics(), QDialog::Accepted);
  ASSERT_TRUE(scenario.Done());
  EXPECT_LT(clock.elapsed(), 700);
  EXPECT_TRUE(sim.prompt.shown.empty());
  EXPECT_FALSE(sim.port.IsOpen());
}

}  // namespace
}  // namespace quillon::test
