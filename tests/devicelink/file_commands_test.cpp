/*
 * Tests the voice-file commands. Upload (CmdUl, UploadObjectFile) converts a WAV through the
 * session's converter into the temp folder and sends it by YModem. Download (CmdDl,
 * DownloadObjectFile) receives a file and converts it into a destination folder. Each fixture
 * routes ScriptedLink writes: a " ul " or " dl " command line is recorded and answered with a
 * scripted text, and every other write goes to a DeviceReceiver or DeviceSender playing the
 * device's side of the transfer. Cases check the TransferResult, the link's clock, the dialogs
 * ScriptedPrompt recorded and what is left on disk.
 */
#include "devicelink/file_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "devicelink/object_commands.h"
#include "devicelink/ymodem.h"
#include "fake_table.h"
#include "marking_converter.h"
#include "scripted_link.h"
#include "scripted_prompt.h"
#include "temp_folder.h"
#include "ymodem_peer.h"

namespace quillon {
namespace {

using test::DeviceReceiver;
using test::DeviceSender;
using test::FakeTable;
using test::MarkingConverter;
using test::Pattern;
using test::ScriptedLink;
using test::ScriptedPrompt;
using test::TempFolder;

// Only the last extension is dropped. Spaces, '?', a tab and a non-letter symbol become '_', while
// Cyrillic letters and '-' stay. The name is cut by characters, not bytes: "Приветствие-длинное"
// keeps its first 12 characters, and "my greeting?" is exactly 12 and stays whole.
TEST(DeviceFileName, CutsAndReplaces) {
  EXPECT_EQ(DeviceFileName("/x/my greeting?.wav"), "my_greeting_");
  EXPECT_EQ(DeviceFileName("/x/Приветствие-длинное.wav"), "Приветствие-");
  EXPECT_EQ(DeviceFileName("/x/a.b.c.wav"), "a.b.c");
  EXPECT_EQ(DeviceFileName("/x/noext"), "noext");
  EXPECT_EQ(DeviceFileName("/x/tab\there☃.wav"), "tab_here_");
}

// The session reads and writes through the one ScriptedLink, so every command and every block
// passes the onWrite hook a fixture installs.
class FileCommandsTest : public ::testing::Test {
 protected:
  ScriptedLink link;
  ConsoleSession session{link, link};
  ScriptedPrompt prompt;
  MarkingConverter converter;
  TempFolder folder;
  FakeTable table{"7", "Таблица сообщений"};

  void SetUp() override {
    session.SetPrompt(&prompt);
    session.converter = &converter;
    // Download cases expect this folder to be empty after each run; upload leaves its converted
    // file here.
    session.tempFolder = folder / "tmp";
  }
};

// Plays the device during an upload: the command is answered with commandAnswer, and all later
// writes are the YModem data taken by DeviceReceiver.
class UploadTest : public FileCommandsTest {
 protected:
  DeviceReceiver device{link};
  std::vector<std::string> commands;
  // "C" is the YModem receiver's request for CRC blocks, which lets the transfer start.
  std::string commandAnswer = "C";

  void SetUp() override {
    FileCommandsTest::SetUp();
    link.onWrite = [this](const std::string& w) {
      // rfind from position 0 is a prefix test: only writes starting with " ul " count as
      // commands.
      if (w.rfind(" ul ", 0) == 0) {
        commands.push_back(w);
        link.Deliver(commandAnswer, 10);
        return;
      }
      device.OnWrite(w);
    };
  }
};

TEST_F(UploadTest, ConvertsAndSendsUnderTheDeviceName) {
  const std::string wav = folder.Write("msg/my greeting?.wav", Pattern(3000));
  EXPECT_EQ(CmdUl(session, "701", wav), trOk);
  // The command goes out framed by a leading and a trailing space, addressed to the field "701".
  // The converter is given the user's name, while the device gets the cleaned name with ".ktm".
  EXPECT_EQ(commands, (std::vector<std::string>{" ul 701 "}));
  EXPECT_EQ(device.headerName, "my_greeting_.ktm");
  EXPECT_EQ(converter.calls, (std::vector<std::string>{"ktm:my greeting?.wav>my_greeting_.ktm"}));
  EXPECT_TRUE(std::filesystem::exists(folder / "tmp/my_greeting_.ktm"));  // left in the temp folder
}

TEST_F(UploadTest, TheReplyArrivingWithTheLastAcknowledgementIsSeen) {
  // The reply must be read out of the same chunk as the ACK; waiting for more input would show as
  // a delay near the timeout.
  device.finalText = "OK\r\n#";  // delivered in one piece with the ACK of the closing header
  EXPECT_EQ(CmdUl(session, "701", folder.Write("a.wav", Pattern(10))), trOk);
  EXPECT_LT(link.ElapsedMs(), 100);
}

// The device took the file but its ACK of the closing header was lost: its " OK" decides, at once, and
// the upload is not repeated onto the field it now occupies.
TEST_F(UploadTest, ALostLastAcknowledgementFollowedByOkIsASuccess) {
  device.loseCloseAck = true;
  device.finalText = "\r\nOK\r\n#";
  EXPECT_EQ(UploadObjectFile(session, table, "01", folder.Write("a.wav", Pattern(3000))), DialogOutcome::doDone);
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_EQ(device.cancels, 0);
  EXPECT_LT(link.ElapsedMs(), 1000);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(UploadTest, TheDevicesErrorDecides) {
  device.finalText = "ERR 12\r\n#";
  EXPECT_EQ(CmdUl(session, "701", folder.Write("a.wav", Pattern(10))), trFileCrc);
}

TEST_F(UploadTest, OurSendersFailureIsReportedInsteadOfTheDevicesInterruption) {
  // Each YModem cancel writes CAN twice, so the device's ERR 17 is scheduled once per aborted run.
  // The check: after three runs the one dialog names our "too many failures", not the device's
  // error.
  device.refusals[0] = 1000;  // every header of every run is refused
  const std::string wav = folder.Write("a.wav", Pattern(3000));
  int cancels = 0;
  link.onWrite = [this, &cancels, inner = link.onWrite](const std::string& w) {
    // The peer sees the write before the extra reply is scheduled.
    inner(w);
    if (w == std::string(1, static_cast<char>(kCAN)) && ++cancels % 2 == 0) link.Deliver("ERR 17\r\n#", 5);
  };
  prompt.answers = {ModalResult::Ignore};
  EXPECT_EQ(UploadObjectFile(session, table, "01", wav), DialogOutcome::doSkip);
  // Three ul commands show the wrapper retried the whole upload twice before asking.
  EXPECT_EQ(commands.size(), 3u);
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"ari: Таблица сообщений: Слишком много сбоев при загрузке файла"}));
}

// An ERR in place of "C" is not taken as the device's answer to ul. CmdUl waits the full 1000 and
// reports a timeout.
TEST_F(UploadTest, AnErrorInsteadOfTheRequestIsSilence) {
  commandAnswer = "ERR 16\r\n#";
  EXPECT_EQ(CmdUl(session, "701", folder.Write("a.wav", Pattern(10))), trTimeout);
  EXPECT_EQ(link.ElapsedMs(), 1000);
}

// A missing WAV and a failed conversion are both found before any command is sent.
TEST_F(UploadTest, LocalFailuresNeedNoDevice) {
  EXPECT_EQ(CmdUl(session, "701", folder / "missing.wav"), trNoFile);
  converter.fail = true;
  EXPECT_EQ(CmdUl(session, "701", folder.Write("a.wav", "x")), trConvertFailed);
  EXPECT_TRUE(commands.empty());
}

// Plays the device during a download; until a test creates the DeviceSender, the data writes reach
// nothing.
class DownloadTest : public FileCommandsTest {
 protected:
  std::unique_ptr<DeviceSender> device;
  std::vector<std::string> commands;
  std::string commandAnswer = "START\r\n";

  void SetUp() override {
    FileCommandsTest::SetUp();
    link.onWrite = [this](const std::string& w) {
      if (w.rfind(" dl ", 0) == 0) {
        commands.push_back(w);
        link.Deliver(commandAnswer, 10, 2);
        return;
      }
      if (device) device->OnWrite(w);
    };
  }
};

TEST_F(DownloadTest, ReceivesAndConvertsIntoTheDestination) {
  device = std::make_unique<DeviceSender>(link, "greet.ktm", Pattern(1500));
  std::string local;
  EXPECT_EQ(CmdDl(session, "703", folder / "msg/703", local), trOk);
  // The destination is named after the device's stem plus ".wav"; the "wav:" marker proves
  // DeviceToWav ran, and the received .ktm is removed from the temp folder.
  EXPECT_EQ(local, "greet.wav");
  EXPECT_EQ(TempFolder::Read(folder / "msg/703/greet.wav"), "wav:" + Pattern(1500));
  EXPECT_FALSE(std::filesystem::exists(folder / "tmp/greet.ktm"));
  EXPECT_EQ(commands, (std::vector<std::string>{" dl 703 "}));
}

TEST_F(DownloadTest, NoFileOnTheDeviceIsAskedThreeTimesThenCountsAsDone) {
  // The device's "-" means the field holds no file. The wrapper asks three times, then treats the
  // empty field as done and clears local without a dialog.
  commandAnswer = "-\r\nOK\r\n#";
  std::string local = "old";
  EXPECT_EQ(DownloadObjectFile(session, table, "03", folder / "msg/703", local), DialogOutcome::doDone);
  EXPECT_TRUE(local.empty());
  EXPECT_EQ(commands.size(), 3u);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(DownloadTest, AnEmptyBatchConvertsNothing) {
  device = std::make_unique<DeviceSender>(link, "greet.ktm", "");
  device->emptyBatch = true;
  // "START" alone, as the device sends it: an EOT counts only with nothing right behind it.
  commandAnswer = "START";
  std::string local;
  // With an empty batch nothing is received, so CmdDl reports trNoFile and never calls the
  // converter.
  EXPECT_EQ(CmdDl(session, "703", folder / "msg/703", local), trNoFile);
  EXPECT_TRUE(local.empty());
  EXPECT_TRUE(converter.calls.empty());
}

TEST_F(DownloadTest, DeviceErrorAfterTheTransferDecides) {
  device = std::make_unique<DeviceSender>(link, "greet.ktm", Pattern(100));
  device->finalText = "ERR 16\r\n#";
  std::string local;
  // ERR 16 after the transfer maps to trFileNotFound, and the device's verdict is read before any
  // conversion starts.
  EXPECT_EQ(CmdDl(session, "703", folder / "msg/703", local), trFileNotFound);
  EXPECT_TRUE(converter.calls.empty());
}

TEST_F(DownloadTest, AnUnsafeNameFailsTheTransferNotTheDisk) {
  device = std::make_unique<DeviceSender>(link, "../../evil.ktm", Pattern(100));
  device->finalText = "ERR 17\r\n#";
  std::string local;
  // The raw name is kept in session.fileFault for the message, and nothing is written outside the
  // destination folder.
  EXPECT_EQ(CmdDl(session, "703", folder / "msg/703", local), trBadFileName);
  EXPECT_EQ(session.fileFault.name, "../../evil.ktm");
  EXPECT_FALSE(std::filesystem::exists(folder / "evil.ktm"));
  EXPECT_FALSE(std::filesystem::exists(folder / "msg/evil.ktm"));
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::filesystem::path& path) {
  std::vector<std::string> names;
  std::error_code ignored;
  // With an error_code the iterator ends at once on failure, so a missing folder lists as empty
  // instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(path, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Whatever goes wrong, the user's recording of the same name stays as it was, and neither the received
// file nor a half-converted one is left behind.
TEST_F(DownloadTest, AFailedDownloadLeavesTheOldRecordingByteIdentical) {
  struct Case {
    const char* what;
    std::function<void(DeviceSender&, MarkingConverter&, ConsoleSession&)> arrange;
    TransferResult expected;
  };
  const std::string oldWav = "RIFF old recording \x00\x01\xff";
  const std::vector<Case> cases = {
      {"the device's data end before the announced size", [](DeviceSender& d, auto&, auto&) { d.sizeField = "5000"; },
       trTooManyFailures},
      {"the device cancels after the header", [](DeviceSender& d, auto&, auto&) { d.cancelAfterHeader = true; },
       trTimeout},
      {"the device reports an error after the transfer",
       [](DeviceSender& d, auto&, auto&) { d.finalText = "ERR 12\r\n#"; }, trFileCrc},
      {"the received data do not convert", [](auto&, MarkingConverter& c, auto&) { c.fail = true; }, trConvertFailed},
      {"the disk fills during the conversion",
       [](auto&, MarkingConverter& c, auto&) {
         // With a disk fault MarkingConverter first writes half the target, so this case checks
         // that a partial WAV is removed.
         c.fail = true;
         c.failure = {ConversionResult::Fault::Disk, "No space left on device"};
       },
       trWriteFailed},
      {"the received file cannot be written",
       [this](auto&, auto&, ConsoleSession& s) { s.tempFolder = folder.Write("not-a-folder", "x"); }, trWriteFailed},
  };
  // Each case starts from the same state; a case may change the temp folder or the converter, so
  // both are reset before arranging.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string wav = folder.Write("msg/703/greet.wav", oldWav);
    session.tempFolder = folder / "tmp";
    converter = MarkingConverter();
    device = std::make_unique<DeviceSender>(link, "greet.ktm", Pattern(1500));
    c.arrange(*device, converter, session);
    std::string local = "before";
    EXPECT_EQ(CmdDl(session, "703", folder / "msg/703", local), c.expected);
    EXPECT_TRUE(local.empty());
    EXPECT_EQ(TempFolder::Read(wav), oldWav);
    // Only the old recording remains: no half-converted file and no temporary beside it.
    EXPECT_EQ(Listing(folder / "msg/703"), (std::vector<std::string>{"greet.wav"}));
    EXPECT_EQ(Listing(folder / "tmp"), (std::vector<std::string>{}));
    // Replies the sender still had scheduled are dropped, and read input purged, so they cannot
    // answer the next case's command.
    link.DropScheduled();  // whatever the device still says belongs to this case
    session.PurgeInput();
  }
}

// A successful download overwrites the same-named WAV rather than adding a second file.
TEST_F(DownloadTest, ANewRecordingReplacesTheOldOneWhole) {
  folder.Write("msg/703/greet.wav", "old");
  device = std::make_unique<DeviceSender>(link, "greet.ktm", Pattern(1500));
  std::string local;
  EXPECT_EQ(CmdDl(session, "703", folder / "msg/703", local), trOk);
  EXPECT_EQ(TempFolder::Read(folder / "msg/703/greet.wav"), "wav:" + Pattern(1500));
  EXPECT_EQ(Listing(folder / "msg/703"), (std::vector<std::string>{"greet.wav"}));
}

// Each local failure says which file and why, instead of a bare number or a block error.
TEST_F(DownloadTest, EachLocalFailureHasItsOwnMessage) {
  struct Case {
    std::string deviceName;
    std::function<void(MarkingConverter&, ConsoleSession&)> arrange;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"greet.ktm", [](MarkingConverter& c, auto&) { c.fail = true; },
       "Не удалось преобразовать файл «greet.ktm»: плохие данные"},
      {"greet.ktm",
       [](MarkingConverter& c, auto&) {
         c.fail = true;
         c.failure = {ConversionResult::Fault::Disk, "No space left on device"};
       },
       "Не удалось записать файл «" + (folder / "msg/703/greet.wav") + "»: No space left on device"},
      {"greet.ktm", [this](auto&, ConsoleSession& s) { s.tempFolder = folder.Write("file", "x"); },
       "Не удалось записать файл «" + (folder / "file/greet.ktm") + "»: Not a directory"},
      {"../evil\x01.ktm", [](auto&, auto&) {}, "Устройство прислало недопустимое имя файла «../evil?.ktm»"},
  };
  // Kept so each case's hook can wrap the fixture's routing instead of replacing it.
  const auto commandsAndData = link.onWrite;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    session.tempFolder = folder / "tmp";
    converter = MarkingConverter();
    prompt.shown.clear();
    // Each of the three runs meets the device afresh.
    link.onWrite = [this, &c, &commandsAndData](const std::string& w) {
      if (w.rfind(" dl ", 0) == 0) device = std::make_unique<DeviceSender>(link, c.deviceName, Pattern(100));
      commandsAndData(w);
    };
    c.arrange(converter, session);
    std::string local;
    EXPECT_EQ(DownloadObjectFile(session, table, "03", folder / "msg/703", local), DialogOutcome::doAbort);
    // One dialog after the retries, prefixed by the table's description, with the case's message.
    EXPECT_EQ(prompt.shown, (std::vector<std::string>{"ari: Таблица сообщений: " + c.message}));
  }
}

TEST(ResultMessage, NamesTheFileAndTheReason) {
  using D = TransferDirection;
  using K = CommandKind;
  // The file fault's reason follows a colon, and when the reason is empty the message ends at the
  // quoted name.
  EXPECT_EQ(ResultMessage(trConvertFailed, D::Writing, K::File, 0, {"a.wav", "это не файл WAV"}),
            "Не удалось преобразовать файл «a.wav»: это не файл WAV");
  EXPECT_EQ(ResultMessage(trWriteFailed, D::Reading, K::File, 0, {"/m/a.wav", ""}),
            "Не удалось записать файл «/m/a.wav»");
}

// A conversion fault on upload names the user's original WAV; Abort ends the wrapper, and no ul is
// sent.
TEST_F(UploadTest, AWavThatDoesNotConvertIsNamed) {
  converter.fail = true;
  prompt.answers = {ModalResult::Abort};
  EXPECT_EQ(UploadObjectFile(session, table, "01", folder.Write("Привет.wav", "x")), DialogOutcome::doAbort);
  EXPECT_EQ(
      prompt.shown,
      (std::vector<std::string>{"ari: Таблица сообщений: Не удалось преобразовать файл «Привет.wav»: плохие данные"}));
  EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace quillon
