// The drivers and the commands against rm72x-sim on a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../devicelink/scripted_prompt.h"
#include "../devicelink/temp_folder.h"
#include "child_process.h"
#include "devicelink/audio_voice_converter.h"
#include "devicelink/clock_commands.h"
#include "devicelink/connection.h"
#include "devicelink/diagnostics_log.h"
#include "devicelink/object_commands.h"
#include "devicelink/settings_drivers.h"
#include "model/kt_file.h"
#include "platform/device_port_locator.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "schema/database.h"
#include "sim_control.h"

namespace quillon {
namespace {

using test::ChildProcess;
using test::ScriptedPrompt;
using test::SimControl;
using test::TempFolder;
using test::TestWav;

// Each test owns a temporary folder, a simulator child process and a console session over a Qt
// serial port. Start must run before Connect, Sim or any transfer, because it launches the
// simulator and hands the prompt, converter and temp folder to the session.
class SimLinkTest : public ::testing::Test {
 protected:
  // Holds the simulator's control path, the session's tmp folder and the msgs and back message
  // folders, all under one test's root.
  TempFolder folder;
  std::unique_ptr<ChildProcess> sim;
  // The first line the simulator prints on its output; Start refuses to go on when it is empty.
  std::string pty;
  std::string portPath;  // what the program opens: the terminal, or the link when there is one
  QtSerialPort port;
  QtEventPump pump;
  // Built from port and pump, so those two must stay declared above it: members are initialised in
  // declaration order.
  ConsoleSession session{port, pump};
  ScriptedPrompt prompt;
  AudioVoiceConverter converter;
  // A fresh database per test; Connect fills its deviceInfo table from the lines the device sends.
  std::unique_ptr<Database> db = AssembleDatabase("sim.qcf", DefaultConfiguration());

  // Example: Start({"--link", L}) runs the simulator with "--link L --control <folder>/control"
  // and sets portPath to L, the element after "--link". Without "--link", portPath is the terminal
  // read from the first line.
  void Start(std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--control", folder / "control"});
    sim = std::make_unique<ChildProcess>(RM72X_SIM_PATH, args);
    pty = sim->FirstLine();
    ASSERT_FALSE(pty.empty());
    const auto link = std::find(args.begin(), args.end(), "--link");
    portPath = link != args.end() ? *(link + 1) : pty;
    session.SetPrompt(&prompt);
    session.converter = &converter;
    session.tempFolder = folder / "tmp";
  }
  // The locator gets the default ConfigID, index 0 and portPath. Each device line the login
  // returns is parsed into deviceInfo through the callback, and the result is whatever
  // quillon::Connect returns.
  bool Connect() {
    DevicePortLocator locator(DefaultConfiguration().ConfigID, 0, portPath);
    return quillon::Connect(session, locator, "5827", *db->deviceInfo,
                            [&](const std::string& payload) { db->deviceInfo->ParseDeviceLine(payload); });
  }
  // Sends a text command through the control path given to Start and returns the simulator's
  // reply; tests compare it with "OK" or search it.
  std::string Sim(const std::string& command) { return SimControl(folder / "control", command); }
  // Lists every leaf table of database in LeafTables order, under its description. Tests that want
  // one table replace transferList afterwards, and some also redirect messagesFolder.
  SettingsTransfer Transfer(Database& database, bool files) {
    SettingsTransfer transfer(session);
    for (KT_TABLE* leaf : database.LeafTables()) transfer.transferList.push_back({leaf->GetDescription(), leaf});
    transfer.loadFiles = files;
    transfer.messagesFolder = folder.Path() / "msgs";
    return transfer;
  }
  // Returns nullptr when no leaf table has a file record. Callers dereference the result, so only
  // the voice-file test asserts it first.
  KT_TABLE* FirstTableWithFile(Database& database) {
    for (KT_TABLE* leaf : database.LeafTables()) {
      if (!FileRecords(*leaf).empty()) return leaf;
    }
    return nullptr;
  }
};

// Writes every table with one changed value and reads them all into a second database. It then
// compares the device lines pairwise; index i names the same table in both because both come from
// DefaultConfiguration.
TEST_F(SimLinkTest, ReadsAndWritesEveryTable) {
  Start({"--chunk-max", "5"});
  ASSERT_TRUE(Connect());
  EXPECT_EQ(db->deviceInfo->FindRecord("ConfigID")->GetValue(), "58");

  db->sysParam->FindRecord("DTMFLenMs")->SetValue("120");
  SettingsTransfer writing = Transfer(*db, false);
  // WriteSettings and ReadSettings return how many tables got through, so complete success equals
  // the list size.
  const int tables = static_cast<int>(writing.transferList.size());
  EXPECT_EQ(writing.WriteSettings(*db->deviceInfo), tables);

  std::unique_ptr<Database> back = AssembleDatabase("back.qcf", DefaultConfiguration());
  SettingsTransfer reading = Transfer(*back, false);
  EXPECT_EQ(reading.ReadSettings(), tables);
  // The read values reach the tables of back only here, which is why the DTMFLenMs check comes
  // after this call.
  reading.ApplyReadValues();
  EXPECT_EQ(back->sysParam->FindRecord("DTMFLenMs")->GetValue(), "120");
  const std::vector<KT_TABLE*> a = db->LeafTables();
  const std::vector<KT_TABLE*> b = back->LeafTables();
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->BuildDeviceLine(), b[i]->BuildDeviceLine()) << i;
  // No question or error was put to the user in the whole exchange.
  EXPECT_TRUE(prompt.shown.empty());
}

// Damage options are passed to the simulator with a fixed seed. The test still requires exactly
// one table written and one read, the file present on both sides and no prompt.
TEST_F(SimLinkTest, VoiceFilesTravelBothWaysThroughDamagedTransfers) {
  Start({"--corrupt-rate", "0.0002", "--drop-rate", "0.0001", "--repeat-blocks", "2", "--seed", "3"});
  ASSERT_TRUE(Connect());
  KT_TABLE* table = FirstTableWithFile(*db);
  ASSERT_NE(table, nullptr);
  KT_RECORD& field = *FileRecords(*table).front();
  SettingsTransfer writing = Transfer(*db, true);
  // Narrowed to the one table with a file, so a result of 1 means that table alone.
  writing.transferList = {{table->GetDescription(), table}};
  field.SetValue("hello.wav");
  // The file sits under msgs/ followed by the table's value and the field's code: value "X" with
  // code "01" gives msgs/X01/hello.wav.
  folder.Write("msgs/" + table->GetValue() + field.Code() + "/hello.wav", TestWav(8000));
  EXPECT_EQ(writing.WriteSettings(*db->deviceInfo), 1);
  // The simulator's listing of the table must name hello.ktm, the name the upload stored on the
  // device side.
  EXPECT_NE(Sim("get " + table->GetValue()).find("hello.ktm"), std::string::npos);

  std::unique_ptr<Database> back = AssembleDatabase("back.qcf", DefaultConfiguration());
  KT_TABLE* backTable = FirstTableWithFile(*back);
  SettingsTransfer reading = Transfer(*back, true);
  reading.transferList = {{backTable->GetDescription(), backTable}};
  // Reading goes to its own folder, so the existence check below cannot find the uploaded
  // original.
  reading.messagesFolder = folder.Path() / "back";
  EXPECT_EQ(reading.ReadSettings(), 1);
  reading.ApplyReadValues();
  EXPECT_EQ(FileRecords(*backTable).front()->GetValue(), "hello.wav");
  const auto wav = folder.Path() / "back" / (backTable->GetValue() + field.Code()) / "hello.wav";
  ASSERT_TRUE(std::filesystem::exists(wav));
  // 15800 bytes is 7900 two-byte samples.
  EXPECT_GT(std::filesystem::file_size(wav), 2 * 7900u);  // back to 16 bits a sample
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(SimLinkTest, SetsAndReadsTheClock) {
  Start();
  ASSERT_TRUE(Connect());
  // Day, month and year come first in this list, as the checks on the value read back show.
  ASSERT_TRUE(SetClock(session, *db->clock, {5, 3, 2024, 7, 8, 9}));
  ClockTime time;
  ASSERT_TRUE(ReadClock(session, *db->clock, time));
  EXPECT_EQ(time.year, 2024);
  EXPECT_EQ(time.month, 3);
  EXPECT_EQ(time.day, 5);
}

// Faults of the line and of the device, each with its outcome and nothing applied.
struct FaultCase {
  // Also becomes the test's name suffix through the instantiation lambda.
  const char* name;
  std::vector<std::string> args;
  const char* operation;  // "read", "upload", "stop"
  // Expected prompt texts after the middle of each has been cut out by the trimming in the test.
  std::vector<std::string> shown;
};

class SimFaultTest : public SimLinkTest, public ::testing::WithParamInterface<FaultCase> {};

// A single fault case reads SYSPARAM ("read") or uploads to the first table with a file ("upload",
// "stop"). The prompt answers Ignore once, no table may get through, and the table's device line
// must be unchanged after ApplyReadValues.
TEST_P(SimFaultTest, EndsWithItsOutcome) {
  const FaultCase& c = GetParam();
  Start(c.args);
  ASSERT_TRUE(Connect());
  KT_TABLE* table = c.operation == std::string("read") ? db->sysParam : FirstTableWithFile(*db);
  SettingsTransfer transfer = Transfer(*db, c.operation != std::string("read"));
  transfer.transferList = {{table->GetDescription(), table}};
  // Snapshot that proves nothing from the failed job reached the table.
  const std::string before = table->BuildDeviceLine();
  prompt.answers = {ModalResult::Ignore};
  if (c.operation == std::string("read")) {
    EXPECT_EQ(transfer.ReadSettings(), 0);
  } else {
    KT_RECORD& field = *FileRecords(*table).front();
    field.SetValue("hello.wav");
    folder.Write("msgs/" + table->GetValue() + field.Code() + "/hello.wav", TestWav(30000));
    // The timer fires only while WriteSettings runs the Qt event loop, so the stop request comes
    // from inside the upload.
    if (c.operation == std::string("stop")) QTimer::singleShot(1500, [&] { session.RequestStop(); });
    EXPECT_LT(transfer.WriteSettings(*db->deviceInfo), 1);
  }
  transfer.ApplyReadValues();
  EXPECT_EQ(table->BuildDeviceLine(), before);
  std::vector<std::string> shown = prompt.shown;
  // Keeps the text up to the first ": " and appends what follows the last one, so "ari: Tbl: msg"
  // becomes "ari: msg". With no ": " at all, both finds give npos, npos + 2 wraps to 1, and the
  // first character plus the rest rebuild the whole text.
  for (std::string& text : shown) text = text.substr(0, text.find(": ") + 2) + text.substr(text.rfind(": ") + 2);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimFaultTest,
    ::testing::Values(
        FaultCase{"DeviceError", {"--err", "0:2"}, "read", {"ari: Неверный код объекта"}},
        FaultCase{"NakStorm", {"--nak-blocks", "50"}, "upload", {"ari: Слишком много сбоев при загрузке файла"}},
        FaultCase{"Stop", {"--line-rate", "38400"}, "stop", {"message: Передача прервана пользователем"}}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// The "silent on" command is sent after login. ReadObject then gets no reply, the prompt answers
// Abort, and the outcome and the last message must match.
TEST_F(SimLinkTest, SilenceAfterLoginIsNoAnswer) {
  Start();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Sim("silent on").substr(0, 2), "OK");
  std::string payload;
  prompt.answers = {ModalResult::Abort};
  EXPECT_EQ(ReadObject(session, *db->sysParam, payload), DialogOutcome::doAbort);
  EXPECT_EQ(prompt.shown.back(), "ari: " + db->sysParam->GetDescription() + ": Нет ответа от устройства");
}

// The busy option makes the login fail before any table is touched, with exactly one message
// shown.
TEST_F(SimLinkTest, ABusyDeviceIsReported) {
  Start({"--busy"});
  prompt.answers = {ModalResult::Abort};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"ar: Устройство занято. Дождитесь освобождения всех линий."}));
}

// The device switched off in the middle of a job, its USB adapter and terminal gone with it: the job
// ends at once with the lost-line message, asks nothing and retries nothing.
enum class LossJob { TableRead, VoiceFileUpload, VoiceFileDownload, DiagnosticsLog };

struct LossCase {
  const char* name;
  LossJob job;
  // The timer delay before the simulator is power-cycled, counted from just before Run starts.
  int lossAfterMs;  // from the start of the job
};

// Counts log lines; the pause and cursor calls are accepted and ignored.
class LogCounter final : public LogView {
 public:
  int lines = 0;
  void AddLogLine(std::string_view) override { ++lines; }
  void SetPauseEnabled(bool) override {}
  void SetBusyCursor(bool) override {}
};

class SimLossTest : public SimLinkTest, public ::testing::WithParamInterface<LossCase> {
 protected:
  // Runs the job; whether it (wrongly) succeeded.
  bool Run(LossJob job) {
    // Looked up for every job, though only the two file jobs use it; it is dereferenced without a
    // null check.
    KT_TABLE* fileTable = FirstTableWithFile(*db);
    KT_RECORD& fileField = *FileRecords(*fileTable).front();
    switch (job) {
      case LossJob::TableRead: {
        SettingsTransfer reading = Transfer(*db, false);
        // A partial read counts as failure here, and so as the expected outcome.
        const bool all = reading.ReadSettings() == static_cast<int>(reading.transferList.size());
        return all;
      }
      case LossJob::VoiceFileUpload: {
        fileField.SetValue("long.wav");
        folder.Write("msgs/" + fileTable->GetValue() + fileField.Code() + "/long.wav", TestWav(80000));
        SettingsTransfer writing = Transfer(*db, true);
        writing.transferList = {{fileTable->GetDescription(), fileTable}};
        return writing.WriteSettings(*db->deviceInfo) == 1;
      }
      case LossJob::VoiceFileDownload: {
        // Prepares a file on the simulator side for this table and field, so the download has
        // something to fetch; the reply must be exactly "OK".
        EXPECT_EQ(Sim("set-file " + fileTable->GetValue() + fileField.Code() + " long.ktm 60000"), "OK");
        SettingsTransfer reading = Transfer(*db, true);
        reading.transferList = {{fileTable->GetDescription(), fileTable}};
        return reading.ReadSettings() == 1;
      }
      case LossJob::DiagnosticsLog: {
        // Builds its own locator from the same ConfigID and portPath, because the test skips
        // Connect for this job.
        DevicePortLocator ports(DefaultConfiguration().ConfigID, 0, portPath);
        LogCounter view;
        DiagnosticsLog log(session, ports, view);
        const LogSessionResult result = log.Start();
        EXPECT_GT(view.lines, 0);
        // Only LineLost counts as the job failing; every other session result counts as success.
        return result != LogSessionResult::LineLost;
      }
    }
    // Reached only for a value outside the four enumerators, and returning true there fails the
    // test.
    return true;
  }
};

TEST_P(SimLossTest, EndsTheJobWithinTwoSecondsWithTheLostLineMessage) {
  const LossCase& c = GetParam();
  // "--link" makes portPath folder/link, which is why the expected message names that path rather
  // than the terminal.
  Start({"--usb-replug", "--line-rate", "38400", "--link", folder / "link", "--log-period", "50"});
  if (c.job != LossJob::DiagnosticsLog) {
    ASSERT_TRUE(Connect());
  }
  // Stays default-constructed if the timer never fired; the ASSERT_NE below catches a job that
  // ended before the loss.
  std::chrono::steady_clock::time_point lostAt;
  // Like the stop timer, this fires only while Run pumps Qt events, so it lands in the middle of
  // the job.
  QTimer::singleShot(c.lossAfterMs, [&] {
    EXPECT_EQ(Sim("power-cycle 3000"), "OK");
    lostAt = std::chrono::steady_clock::now();
  });
  EXPECT_FALSE(Run(c.job));
  const auto endedAfter = std::chrono::steady_clock::now() - lostAt;
  ASSERT_NE(lostAt, std::chrono::steady_clock::time_point());
  // Measured from the power cycle to Run's return, not from the start of the job.
  EXPECT_LT(endedAfter, std::chrono::milliseconds(2000));
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"error: Связь с устройством потеряна\n" + folder / "link" +
                                                    ": устройство отключено от компьютера."}));
  // After a lost line the serial port must be left closed.
  EXPECT_FALSE(port.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(LostLine, SimLossTest,
                         ::testing::Values(LossCase{"TableRead", LossJob::TableRead, 700},
                                           LossCase{"VoiceFileUpload", LossJob::VoiceFileUpload, 1500},
                                           LossCase{"VoiceFileDownload", LossJob::VoiceFileDownload, 1500},
                                           LossCase{"DiagnosticsLog", LossJob::DiagnosticsLog, 1500}),
                         [](const ::testing::TestParamInfo<LossCase>& param) { return std::string(param.param.name); });

TEST_F(SimLinkTest, CommandLineReadWriteAndExitStatus) {
  Start({"--adapter", folder / "adapter"});
  // The environment variable points the command-line tool at the adapter file named to the
  // simulator by --adapter. "info" and "write" get no --port, unlike "read".
  const std::string env = "QUILLON_USB_ADAPTER_FILE=" + folder / "adapter";
  {
    ChildProcess cli(QUILLON_CLI_PATH, {"info"}, -1, -1, {}, {env});
    EXPECT_NE(cli.ReadAll().find("ConfigID"), std::string::npos);
    EXPECT_EQ(cli.Wait(), 0);
  }
  {
    ChildProcess cli(QUILLON_CLI_PATH, {"read", folder / "a.qcf", "SYSPARAM", "--port", pty}, -1, -1, {}, {env});
    EXPECT_NE(cli.ReadAll().find("Настройки прочитаны успешно"), std::string::npos);
    EXPECT_EQ(cli.Wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.qcf"));
  }
  // The reply is not checked; the following write must report one error, skip it and exit with
  // status 4.
  Sim("set-error 0:3");
  {
    ChildProcess cli(QUILLON_CLI_PATH, {"write", folder / "a.qcf", "SYSPARAM", "--on-error", "skip", "--no-backup"}, -1,
                     -1, {}, {env});
    EXPECT_NE(cli.ReadAll().find("Ошибок при записи: 1"), std::string::npos);
    EXPECT_EQ(cli.Wait(), 4);
  }
}

}  // namespace
}  // namespace quillon
