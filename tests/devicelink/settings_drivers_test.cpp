/*
 * Drives SettingsTransfer against a fake console device over a ScriptedLink, reading and writing a
 * list of three tables, one of which carries a file field. Each test checks the entry and panel
 * texts reported, the dialogs shown, the commands the device received and the resulting table
 * values. The DriversTest fixture wires session, prompt, report, converter and temporary folders
 * before every test. Parameterised suites cover a line lost in mid-run and the questions asked
 * before a device file is replaced or deleted, and the clock line format and the schema's clock
 * table are checked last.
 */
#include "devicelink/settings_drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "devicelink/clock_commands.h"
#include "fake_console_device.h"
#include "marking_converter.h"
#include "model/values.h"
#include "schema/database.h"
#include "scripted_prompt.h"
#include "temp_folder.h"

namespace quillon {
namespace {

using test::FakeConsoleDevice;
using test::MarkingConverter;
using test::Pattern;
using test::ScriptedLink;
using test::ScriptedPrompt;
using test::TempFolder;

// Keeps only the latest text for each panel and each entry index, so tests see the final state of
// the report, not its history.
class RecordingReport final : public TransferReport {
 public:
  std::map<int, std::string> entryStatus;
  std::map<int, std::string> panels;
  void SetStatusText(int panel, const std::string& text) override { panels[panel] = text; }
  void SetEntryStatus(int index, const std::string& text) override { entryStatus[index] = text; }
};

// Builds a table with fields coded 01, 02 and, with withFile, 03. The tests rely on a file field's
// device address being the table code followed by the field code, so table 7 with field 03 gives
// the 703 used below.
std::unique_ptr<KT_TABLE> MakeTable(const std::string& code, const std::string& description, bool withFile) {
  auto table = std::make_unique<KT_TABLE_OBJECT>("T" + code, description, code, nullptr);
  table->AddField(std::make_unique<KT_INT>(0, 999999, 0), "Num", "01", "число");
  table->AddField(std::make_unique<KT_STR>(32, ""), "Text", "02", "текст");
  if (withFile) table->AddField(std::make_unique<KT_FILE>(), "Msg", "03", "файл");
  return table;
}

class DriversTest : public ::testing::Test {
 protected:
  ScriptedLink link;
  FakeConsoleDevice device{link};
  ConsoleSession session{link, link};
  ScriptedPrompt prompt;
  RecordingReport report;
  MarkingConverter converter;
  TempFolder folder;
  SettingsTransfer transfer{session};
  // The table codes 301, 302, 7 and 90 match the keys of device.objects. info is not in
  // transferList and is only read again at the end of a write.
  std::unique_ptr<KT_TABLE> a = MakeTable("301", "Расписание 1", false);
  std::unique_ptr<KT_TABLE> b = MakeTable("302", "Расписание 2", false);
  std::unique_ptr<KT_TABLE> c = MakeTable("7", "Сообщения", true);
  std::unique_ptr<KT_TABLE> info = MakeTable("90", "данные о системе", false);

  // Must run before any transfer, because the session receives the prompt and report by address
  // and both folders by path.
  void SetUp() override {
    session.SetPrompt(&prompt);
    session.SetReport(&report);
    session.converter = &converter;
    session.tempFolder = folder / "tmp";
    transfer.messagesFolder = folder.Path() / "msgs";
    transfer.transferList = {{"a", a.get()}, {"b", b.get()}, {"c", c.get()}};
    // Table 7's reply names greet.ktm in its last field, which reading turns into greet.wav in the
    // Msg field, as the first test expects.
    device.objects = {{"301", "11 'один'"}, {"302", "22 'два'"}, {"7", "33 'три' {1:greet.ktm:0}"}, {"90", "1 'x'"}};
  }
};

TEST_F(DriversTest, ReadingWithASkippedTableAppliesOnlyWhatWasRead) {
  transfer.loadFiles = false;
  // Supplies ERR 2 for three attempts at table 302. The single box that follows is answered
  // Ignore, so the run goes on to table 7.
  device.overrides["geto 302"] = {"ERR 2\r\n#", "ERR 2\r\n#", "ERR 2\r\n#"};
  prompt.answers = {ModalResult::Ignore};
  // Two of the three entries succeed, so the expected return is 2, with entry 1 marked as an error
  // and panel 2 still showing 3/3 progress.
  EXPECT_EQ(transfer.ReadSettings(), 2);
  EXPECT_EQ(report.entryStatus, (std::map<int, std::string>{{0, "OK"}, {1, "Ошибка"}, {2, "OK"}}));
  EXPECT_EQ(report.panels[1], "Ошибок при чтении: 1");
  EXPECT_EQ(report.panels[2], "3/3");
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"ari: Расписание 2: Неверный код объекта"}));
  // Values read are held apart until ApplyReadValues, which copies only the tables that were read,
  // so b keeps 0.
  EXPECT_EQ(a->FindRecord("Num")->GetValue(), "0");  // reading alone changes nothing
  transfer.ApplyReadValues();
  EXPECT_EQ(a->FindRecord("Num")->GetValue(), "11");
  EXPECT_EQ(b->FindRecord("Num")->GetValue(), "0");
  EXPECT_EQ(c->FindRecord("Num")->GetValue(), "33");
  EXPECT_EQ(c->FindRecord("Msg")->GetValue(), "greet.wav");
}

// Once the line has lost a reply, the rest of the connection is verified: each table read twice, each
// written table read back. Before that, one command each.
TEST_F(DriversTest, ALineErrorTurnsTheVerifiedModeOn) {
  transfer.loadFiles = false;
  // One empty reply makes the first read of 302 fail, and later commands get the fake device's
  // normal answers.
  device.overrides["geto 302"] = {""};
  EXPECT_EQ(transfer.ReadSettings(), 3);
  auto count = [&](const std::string& command) {
    return std::count(device.commands.begin(), device.commands.end(), command);
  };
  // 301 comes before the lost reply and is read once, while 7 comes after it and is read twice.
  EXPECT_EQ(count("geto 301"), 1);
  EXPECT_EQ(count("geto 302"), 3);  // lost, then a pair that agreed
  EXPECT_EQ(count("geto 7"), 2);
  EXPECT_TRUE(transfer.Verified());
  device.commands.clear();
  // After a write in verified mode each written table is read back once, which is why 301 and 7
  // each appear exactly once after the clear.
  EXPECT_EQ(transfer.WriteSettings(*info), 3);
  EXPECT_EQ(count("geto 301"), 1);
  EXPECT_EQ(count("geto 7"), 1);
  EXPECT_EQ(report.panels[1], "Настройки записаны успешно");
}

TEST_F(DriversTest, ReadingWithFilesDownloadsIntoTheFieldsFolder) {
  device.files["703"] = {"greet.ktm", Pattern(2000)};
  EXPECT_EQ(transfer.ReadSettings(), 3);
  EXPECT_EQ(report.panels[1], "Настройки прочитаны успешно");
  EXPECT_EQ(TempFolder::Read((transfer.messagesFolder / "703/greet.wav").string()), "wav:" + Pattern(2000));
}

TEST_F(DriversTest, AStopDuringTheFilesOfTheLastTableIsNoSuccess) {
  device.files["703"] = {"greet.ktm", Pattern(200000)};
  int acks = 0;
  // Chains to the handler already on the link so the device keeps answering. Stop is pressed on
  // the twentieth ACK byte, well before a 200000-byte file is through.
  link.onWrite = [&, inner = link.onWrite](const std::string& w) {
    inner(w);
    if (w == "\x06" && ++acks == 20) session.RequestStop();  // in the middle of the download
  };
  // The stop costs the third table its read, so only two entries count and that table's read
  // results are dropped.
  EXPECT_EQ(transfer.ReadSettings(), 2);
  EXPECT_EQ(report.panels[1], "Ошибок при чтении: 1");
  EXPECT_TRUE(transfer.readResults[2].empty());
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"message: Передача прервана пользователем"}));
}

// The line goes away in the middle of a run: the run ends at once, the message is shown once, nothing
// is retried or asked, and nothing read so far counts.
struct RunLossCase {
  const char* name;
  bool writing;
  // Whether the line goes away after this write of the program (repeats: how often it was written).
  std::function<bool(const std::string& written, int repeats)> lostAfter;
  // The expected text of panel 1 once the run has ended.
  const char* finalText;
};

class RunLossTest : public DriversTest, public ::testing::WithParamInterface<RunLossCase> {};

TEST_P(RunLossTest, EndsTheRunWithOneMessage) {
  const RunLossCase& lc = GetParam();
  // Both sides hold a 200000-byte file, and with the fpAlways policy no query box is expected, so
  // a read reaches the download and a write reaches the upload.
  device.files["703"] = {"greet.ktm", Pattern(200000)};
  c->FindRecord("Msg")->SetValue("hello.wav");
  folder.Write("msgs/703/hello.wav", Pattern(200000));
  transfer.initialReplacePolicy = FilePolicy::fpAlways;
  std::map<std::string, int> repeats;
  long long lostAt = -1;
  // Counts each exact write and drops the line right after the first write that lostAfter picks,
  // recording the simulated time of the loss.
  link.onWrite = [&, inner = link.onWrite](const std::string& w) {
    inner(w);
    if (lostAt < 0 && lc.lostAfter(w, ++repeats[w])) {
      lostAt = link.ElapsedMs();
      link.LoseLine(0);
    }
  };
  const int result = lc.writing ? transfer.WriteSettings(*info) : transfer.ReadSettings();
  ASSERT_GE(lostAt, 0);
  // The clock has not moved since the loss, which shows no wait or retry ran after it.
  EXPECT_EQ(link.ElapsedMs(), lostAt);
  EXPECT_LT(result, 3);
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"error: Связь с устройством потеряна\nУстройство отключено"}));
  // No byte reached the lost line, even though ScriptedLink would have accepted and counted it.
  EXPECT_EQ(link.writesAfterLoss, 0);
  if (!lc.writing) {
    EXPECT_TRUE(transfer.readResults[2].empty());
  }
  EXPECT_EQ(report.panels[1], lc.finalText);
}

// TableRead drops the line on the command for 302, leaving both 302 and 7 unread. FileDownload
// drops it on the twentieth ACK. FileUpload drops it when a long block numbered 20 is written,
// recognised by its size and by the block number in its second byte, as Block in the trace test
// lays frames out.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunLossTest,
    ::testing::Values(RunLossCase{"TableRead", false,
                                  [](const std::string& w, int) { return w.find("geto 302") != std::string::npos; },
                                  "Ошибок при чтении: 2"},
                      RunLossCase{"FileDownload", false,
                                  [](const std::string& w, int n) { return w == "\x06" && n == 20; },
                                  "Ошибок при чтении: 1"},
                      RunLossCase{"FileUpload", true,
                                  [](const std::string& w, int) { return w.size() > 1000 && w[1] == 20; },
                                  "Ошибок при записи: 1"}),
    [](const ::testing::TestParamInfo<RunLossCase>& param) { return std::string(param.param.name); });

TEST_F(DriversTest, WritingSendsEveryTableAndReadsTheDeviceInformationAgain) {
  transfer.loadFiles = false;
  a->FindRecord("Num")->SetValue("45");
  int infoUpdates = 0;
  // The callback passed to WriteSettings runs once, after info has been read again as the last
  // command.
  EXPECT_EQ(transfer.WriteSettings(*info, [&] { ++infoUpdates; }), 3);
  // The device keeps the line without the trailing space that BuildDeviceLine ends with.
  EXPECT_EQ(device.objects["301"] + " ", a->BuildDeviceLine());
  EXPECT_EQ(device.commands.back(), "geto 90");
  EXPECT_EQ(infoUpdates, 1);
  EXPECT_EQ(report.panels[1], "Настройки записаны успешно");
}

TEST_F(DriversTest, ASkippedTableIsMarkedAndCounted) {
  transfer.loadFiles = false;
  // Three empty replies to seto 302 leave that table unwritten. Ignore skips it, so 2 of 3 entries
  // count.
  device.overrides["seto 302"] = {"", "", ""};
  prompt.answers = {ModalResult::Ignore};
  EXPECT_EQ(transfer.WriteSettings(*info), 2);
  EXPECT_EQ(report.entryStatus[1], "Пропущено");
  EXPECT_EQ(report.panels[1], "Ошибок при записи: 1");
}

// The write driver's file questions: the device's answer to getp, the local file, the user's answers.
struct FileCase {
  const char* name;
  bool deviceHasFile;
  bool localExists;
  std::deque<ModalResult> answers;
  std::vector<std::string> questions;  // texts of the query boxes
  bool deleted;
  bool uploaded;
  int result;  // WriteSettings' return for one entry
};

class WriteFileTest : public DriversTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(WriteFileTest, AsksAndActs) {
  const FileCase& fc = GetParam();
  // Only the file table is transferred, so the result is 1 for a completed run and 0 when it is
  // cancelled.
  transfer.transferList = {{"c", c.get()}};
  if (fc.deviceHasFile) device.files["703"] = {"old.ktm", "old"};
  c->FindRecord("Msg")->SetValue("hello.wav");
  if (fc.localExists) folder.Write("msgs/703/hello.wav", "RIFF");
  prompt.answers = fc.answers;
  EXPECT_EQ(transfer.WriteSettings(*info), fc.result);
  std::vector<std::string> questions;
  for (const std::string& shown : prompt.shown) {
    // Keeps only the queryall boxes, stripping their 10-character prefix.
    if (shown.rfind("queryall: ", 0) == 0) questions.push_back(shown.substr(10));
  }
  EXPECT_EQ(questions, fc.questions);
  const auto& cmds = device.commands;
  // del and ul are matched against 703, the address of table 7's field 03.
  EXPECT_EQ(std::find(cmds.begin(), cmds.end(), "del 703") != cmds.end(), fc.deleted);
  EXPECT_EQ(std::find(cmds.begin(), cmds.end(), "ul 703") != cmds.end(), fc.uploaded);
  if (fc.uploaded) {
    // The expected bytes are the local RIFF content with the converter's ktm: mark in front, just
    // as downloaded files get wav:.
    EXPECT_EQ(device.files["703"].content, "ktm:RIFF");
  }
}

// A device file together with a local one raises the replace question, and a device file without a
// local one raises the delete question. With no device file there is no question at all, and the
// upload then depends only on the local file.
INSTANTIATE_TEST_SUITE_P(
    Questions, WriteFileTest,
    ::testing::Values(
        FileCase{"NoFileOnTheDeviceUploadsWithoutAQuestion", false, true, {}, {}, false, true, 1},
        FileCase{"NothingAnywhere", false, false, {}, {}, false, false, 1},
        FileCase{
            "ReplaceYes", true, true, {ModalResult::Yes}, {"Сообщения: Файл уже существует. Заменить?"}, true, true, 1},
        FileCase{
            "ReplaceNo", true, true, {ModalResult::No}, {"Сообщения: Файл уже существует. Заменить?"}, false, false, 1},
        FileCase{
            "DeleteYes", true, false, {ModalResult::Yes}, {"Сообщения: Файл уже существует. Удалить?"}, true, false, 1},
        FileCase{"CancelEndsTheRunWithAnError",
                 true,
                 true,
                 {ModalResult::Cancel},
                 {"Сообщения: Файл уже существует. Заменить?"},
                 false,
                 false,
                 0}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

TEST_F(DriversTest, AnswersForAllFilesStayWithTheirQuestion) {
  auto d = MakeTable("8", "Ящик", true);
  transfer.transferList = {{"c", c.get()}, {"d", d.get()}};
  std::unique_ptr<KT_TABLE> e = MakeTable("9", "Ящик 2", true);
  transfer.transferList.push_back({"e", e.get()});
  // Empty reply lines for tables 8 and 9, which exist only to carry a file field.
  device.objects["8"] = "";
  device.objects["9"] = "";
  for (const char* address : {"703", "803", "903"}) device.files[address] = {"old.ktm", "old"};
  c->FindRecord("Msg")->SetValue("hello.wav");
  d->FindRecord("Msg")->SetValue("gone.wav");  // no local file: the delete question
  e->FindRecord("Msg")->SetValue("hello.wav");
  folder.Write("msgs/703/hello.wav", "RIFF");
  folder.Write("msgs/903/hello.wav", "RIFF");
  // Answers are consumed in order: the first goes to c's replace question and the second to d's
  // delete question.
  prompt.answers = {ModalResult::YesToAll, ModalResult::No};
  EXPECT_EQ(transfer.WriteSettings(*info), 3);
  // Replace for all did not answer the delete question; the second replace needed no question.
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"queryall: Сообщения: Файл уже существует. Заменить?",
                                                    "queryall: Ящик: Файл уже существует. Удалить?"}));
  // e's file at 903 is uploaded exactly once, and without a question of its own.
  EXPECT_EQ(std::count(device.commands.begin(), device.commands.end(), "ul 903"), 1);
  EXPECT_EQ(device.files.count("803"), 1u);
}

TEST(ClockLine, FormatsAndParses) {
  // The fields are day, month, year, hour, minute and second, and the line reads DDMMYY HHMM SS,
  // so 2024 becomes 24 and single digits get a leading zero.
  EXPECT_EQ(FormatClockLine({5, 3, 2024, 7, 8, 9}), "050324 0708 09");
  // A two-digit year of 99 is read back as 2099.
  EXPECT_EQ(ParseClockLine("311299 2359 58"), (ClockTime{31, 12, 2099, 23, 59, 58}));
  // Both lines are rejected: here the date group has four digits instead of six, and below a
  // letter stands among the digits.
  EXPECT_FALSE(ParseClockLine("3112 2359 58"));
  EXPECT_FALSE(ParseClockLine("31x299 2359 58"));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(ClockCommands, SetAndReadThroughTheSchemasClockTable) {
  // Builds the database from the default configuration, whose clock table is device object 91 as
  // the commands below show.
  std::unique_ptr<Database> database = AssembleDatabase("clock.qcf", DefaultConfiguration());
  KT_TABLE& clock = *database->clock;
  ScriptedLink link;
  FakeConsoleDevice device{link};
  ConsoleSession session{link, link};
  ScriptedPrompt prompt;
  session.SetPrompt(&prompt);
  ASSERT_TRUE(SetClock(session, clock, {5, 3, 2024, 7, 8, 9}));
  // SetClock fills the table so that its device line is the formatted clock plus a trailing space,
  // and sends that line with seto 91.
  EXPECT_EQ(clock.BuildDeviceLine(), "050324 0708 09 ");
  EXPECT_EQ(device.commands.back(), "seto 91 050324 0708 09 ");

  device.objects["91"] = "311299 2359 58";
  ClockTime time;
  ASSERT_TRUE(ReadClock(session, clock, time));
  EXPECT_EQ(time, (ClockTime{31, 12, 2099, 23, 59, 58}));
  // A reply that is no clock line makes ReadClock fail.
  device.objects["91"] = "garbage";
  EXPECT_FALSE(ReadClock(session, clock, time));
}

}  // namespace
}  // namespace quillon
