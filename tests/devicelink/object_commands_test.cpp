/*
 * Tests the object commands geto, seto, getp and del and the dialog wrappers built on them. The
 * fixture answers each written command with the next scripted reply, so a test scripts a whole
 * exchange as a queue. Wrappers run a command up to three times, purging the link before each run,
 * then show one dialog whose answer becomes the DialogOutcome. ReadTable and WriteTable also check
 * replies against the table's fields: the verified form reads until two replies agree, or reads a
 * write back. ResultMessage cases pin the text for each direction and kind.
 */
#include "devicelink/object_commands.h"

#include <gtest/gtest.h>

#include <deque>

#include "fake_table.h"
#include "model/values.h"
#include "scripted_link.h"
#include "scripted_prompt.h"

namespace quillon {
namespace {

using test::FakeTable;
using test::ScriptedLink;
using test::ScriptedPrompt;

// Answers each command with the next scripted reply: "" is silence, "STOP" presses Stop meanwhile.
class ObjectCommandsTest : public ::testing::Test {
 protected:
  ScriptedLink link;
  ConsoleSession session{link, link};
  ScriptedPrompt prompt;
  FakeTable table{"7", "Таблица сообщений"};
  std::deque<std::string> replies;
  std::vector<std::string> commands;

  void SetUp() override {
    session.SetPrompt(&prompt);
    // Every write is recorded even when no reply is left; an empty queue answers with silence.
    link.onWrite = [this](const std::string& w) {
      commands.push_back(w);
      if (replies.empty()) return;
      const std::string reply = replies.front();
      replies.pop_front();
      if (reply == "STOP") {
        // Stop is requested at 200 on the link's clock while no reply comes, so the command sees a
        // stop, not an answer.
        link.At(200, [this] { session.RequestStop(); });
      } else {
        link.Deliver(reply, 20, 3);
      }
    };
  }
};

TEST_F(ObjectCommandsTest, CommandsAreSentByteForByte) {
  std::string payload;
  replies = {"1 OK\r\n#", "OK\r\n#", "{} OK\r\n#", "OK\r\n#"};
  // The reply's trailing " OK\r\n#" is stripped, so payload holds only the data.
  EXPECT_EQ(CmdGeto(session, "301", payload), trOk);
  EXPECT_EQ(CmdSeto(session, "0", "12 'Иван' 0930 "), trOk);
  EXPECT_EQ(CmdGetp(session, "701", payload), trOk);
  EXPECT_EQ(payload, "{}");
  EXPECT_EQ(CmdDel(session, "701"), trOk);
  // Each command is framed by spaces, and the seto payload is appended as given: its own trailing
  // space makes two, and its text reaches the link converted, not as written in the source.
  EXPECT_EQ(commands, (std::vector<std::string>{" geto 301 ", " seto 0 12 '\xC8\xE2\xE0\xED' 0930  ", " getp 701 ",
                                                " del 701 "}));
}

// Converted on the way in as well, so the caller gets the text back as ordinary text.
TEST_F(ObjectCommandsTest, PayloadIsConvertedFromTheDeviceCodePage) {
  std::string payload;
  replies = {"5 '\xCF\xF0\xE8\xE2\xE5\xF2' OK\r\n#"};
  EXPECT_EQ(CmdGeto(session, "500", payload), trOk);
  EXPECT_EQ(payload, "5 'Привет'");
}

// One wrapper scenario: a reply for each run, answers for the dialog, the outcome, how many
// commands go out, and the dialogs expected.
struct WrapperCase {
  const char* name;
  std::vector<std::string> replies;
  std::deque<ModalResult> answers;
  DialogOutcome outcome;
  std::size_t runs;
  std::vector<std::string> shown;
};

class WrapperTest : public ObjectCommandsTest, public ::testing::WithParamInterface<WrapperCase> {};

TEST_P(WrapperTest, ReadObjectRetriesAndAsks) {
  const WrapperCase& c = GetParam();
  replies.assign(c.replies.begin(), c.replies.end());
  prompt.answers = c.answers;
  std::string payload;
  EXPECT_EQ(ReadObject(session, table, payload), c.outcome);
  EXPECT_EQ(commands.size(), c.runs);
  EXPECT_EQ(prompt.shown, c.shown);
  // One purge before each run, so a reply arriving late from an earlier run is never taken as the
  // answer.
  EXPECT_EQ(link.purges, static_cast<int>(c.runs));  // before each run: a late reply answers nothing
}

// SilenceThenAnswer shows silence and a malformed ERR are both retried without a dialog. After
// three failures the dialog text follows the last error: ERR 2 names a bad object code, ERR 1
// reads as a read timeout, and ERR 12 on an object is a plain "Ошибка 12", not a file CRC. Ignore
// and Cancel both skip, Retry gives doRetry. A stop ends the wrapper at once after two commands
// with a message, not a dialog.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, WrapperTest,
    ::testing::Values(WrapperCase{"FirstAnswer", {"5 OK\r\n#"}, {}, DialogOutcome::doDone, 1, {}},
                      WrapperCase{
                          "SilenceThenAnswer", {"", "ERR x\r\n#", "5 OK\r\n#"}, {}, DialogOutcome::doDone, 3, {}},
                      WrapperCase{"ThreeErrorsOneDialog",
                                  {"ERR 2\r\n#", "ERR 2\r\n#", "ERR 2\r\n#"},
                                  {ModalResult::Ignore},
                                  DialogOutcome::doSkip,
                                  3,
                                  {"ari: Таблица сообщений: Неверный код объекта"}},
                      WrapperCase{"Abort",
                                  {"", "", ""},
                                  {ModalResult::Abort},
                                  DialogOutcome::doAbort,
                                  3,
                                  {"ari: Таблица сообщений: Нет ответа от устройства"}},
                      WrapperCase{"Retry",
                                  {"ERR 1\r\n#", "ERR 1\r\n#", "ERR 1\r\n#"},
                                  {ModalResult::Retry},
                                  DialogOutcome::doRetry,
                                  3,
                                  {"ari: Таблица сообщений: Тайм-аут при чтении"}},
                      WrapperCase{"FileNumbersAreNotFileErrorsHere",
                                  {"ERR 12\r\n#", "ERR 12\r\n#", "ERR 12\r\n#"},
                                  {ModalResult::Cancel},
                                  DialogOutcome::doSkip,
                                  3,
                                  {"ari: Таблица сообщений: Ошибка 12"}},
                      WrapperCase{"UnknownDeviceErrorIsNamed",
                                  {"ERR 150\r\n#", "ERR 150\r\n#", "ERR 150\r\n#"},
                                  {ModalResult::Ignore},
                                  DialogOutcome::doSkip,
                                  3,
                                  {"ari: Таблица сообщений: Неизвестная ошибка устройства 150"}},
                      WrapperCase{"StopInTheSecondRun",
                                  {"", "STOP", "5 OK\r\n#"},
                                  {},
                                  DialogOutcome::doCancelled,
                                  2,
                                  {"message: Передача прервана пользователем"}}),
    [](const ::testing::TestParamInfo<WrapperCase>& param) { return std::string(param.param.name); });

// A reply with a stray apostrophe in a text, or with an error number the program does not know, is read
// when it arrives instead of being waited out.
TEST_F(ObjectCommandsTest, UnusualRepliesAreReadAtOnce) {
  struct Case {
    const char* reply;
    TransferResult result;
    const char* payload;
    int deviceError;
  };
  // A quote inside a quoted text and a '#' inside the payload do not end the reply early. Both ERR
  // 150 and ERR 0 give trUnknownDeviceError with the number kept for the message.
  for (const Case& c :
       {Case{"5 'O'Brien' OK\r\n#", trOk, "5 'O'Brien'", 0}, Case{"'a#b 7 OK\r\n#", trOk, "'a#b 7", 0},
        Case{"ERR 150\r\n#", trUnknownDeviceError, "", 150}, Case{"ERR 0\r\n#", trUnknownDeviceError, "", 0}}) {
    SCOPED_TRACE(c.reply);
    // The link's clock keeps running across cases, so each case measures from its own start.
    const long long start = link.ElapsedMs();
    replies = {c.reply};
    std::string payload;
    EXPECT_EQ(CmdGeto(session, "7", payload), c.result);
    EXPECT_EQ(payload, c.payload);
    EXPECT_EQ(session.LastDeviceError(), c.deviceError);
    EXPECT_LT(link.ElapsedMs() - start, 100);
  }
}

// A table of a code, a text and a time: a reply with a field lost, shifted or refused is a bad reply,
// asked again on a purged line; the payload is only ever an exact line of the table.
TEST_F(ObjectCommandsTest, ReadTableTakesOnlyAnExactLineOfTheTable) {
  // Replies must have exactly three fields matching these types: a code of 1 to 4 digits, a text
  // of up to 10, and a time.
  KT_TABLE_OBJECT checked("T", "Расписание", "301", nullptr);
  checked.AddField(std::make_unique<KT_CODE>("-", 1, 4, false, false, false, false, false), "Code", "01", "Номер");
  checked.AddField(std::make_unique<KT_STR>(10, ""), "Text", "02", "Текст");
  checked.AddField(std::make_unique<KT_TIME>("0000"), "Time", "03", "Время");
  struct Case {
    std::vector<std::string> replies;
    DialogOutcome outcome;
    std::string payload;
    int purges;  // before each run, and after each bad reply
  };
  // Last case: a field missing, one extra, then an impossible time, each a bad reply. Six purges
  // are one before each run plus one after each bad reply, then one dialog about a garbled reply.
  const Case cases[] = {
      {{"12 'a b' 0930 OK\r\n#"}, DialogOutcome::doDone, "12 'a b' 0930", 1},
      // After a bad reply the line has erred: the next run reads twice.
      {{"12'a b' 0930 OK\r\n#", "12 'a b' 0930 OK\r\n#", "12 'a b' 0930 OK\r\n#"},
       DialogOutcome::doDone,
       "12 'a b' 0930",
       3},
      {{"12 'a b' OK\r\n#", "12 'a b' 0930 7 OK\r\n#", "12 'a b' 2530 OK\r\n#"}, DialogOutcome::doSkip, "", 6},
  };
  for (const Case& c : cases) {
    replies.assign(c.replies.begin(), c.replies.end());
    commands.clear();
    prompt.shown.clear();
    prompt.answers = {ModalResult::Ignore};
    link.purges = 0;
    session.lineErrorSeen = false;  // else the bad reply of the case before verifies this one
    // A failed read must clear the payload, not leave the old value.
    std::string payload = "stale";
    EXPECT_EQ(ReadTable(session, checked, payload), c.outcome) << c.replies.front();
    EXPECT_EQ(payload, c.payload);
    EXPECT_EQ(commands.size(), c.replies.size());
    EXPECT_EQ(link.purges, c.purges);
    if (c.outcome == DialogOutcome::doSkip) {
      EXPECT_EQ(prompt.shown,
                (std::vector<std::string>{"ari: Расписание: Ответ устройства искажён (помехи на линии)"}));
    }
  }
  // ReadTable only returns the line; the table's own fields keep their defaults.
  EXPECT_EQ(checked.FindRecord("Code")->GetValue(), "-");  // nothing applied
}

// Verified: a table is taken only when two replies agree; a write counts only when the table read back
// holds what was sent, else it is written again. Either failure marks the line as one that errs.
TEST_F(ObjectCommandsTest, VerifiedReadsTwiceAndVerifiedWritesReadBack) {
  KT_TABLE_OBJECT checked("T", "Меню", "501", nullptr);
  checked.AddField(std::make_unique<KT_CODE>("-", 1, 4, false, false, false, false, false), "Code", "01", "Номер");
  checked.AddField(std::make_unique<KT_FILE>(), "File", "02", "Файл");
  // The code field is what writes send. The file field is left out of seto and ignored when the
  // read-back is compared.
  checked.FindRecord("Code")->SetValue("40");

  std::string payload;
  // "4 {}" and "40 {}" disagree, so a second pair is read. Its first reply agrees with the one
  // before, so three commands suffice and the queue's fourth reply is never used.
  replies = {"4 {} OK\r\n#", "40 {} OK\r\n#", "40 {} OK\r\n#", "40 {} OK\r\n#"};
  EXPECT_EQ(ReadTable(session, checked, payload, true), DialogOutcome::doDone);
  EXPECT_EQ(payload, "40 {}");
  EXPECT_EQ(commands.size(), 3u);  // a pair that disagreed (a digit lost), then one that agreed with the second
  EXPECT_TRUE(session.lineErrorSeen);

  session.lineErrorSeen = false;
  commands.clear();
  // The first read-back lacks a digit, so the write is repeated. The second holds "40" with a file
  // attached, which still counts as a match.
  replies = {"OK\r\n#", "4 {} OK\r\n#", "OK\r\n#", "40 {1:a.ktm:5} OK\r\n#"};
  EXPECT_EQ(WriteTable(session, checked, true), DialogOutcome::doDone);
  EXPECT_EQ(commands, (std::vector<std::string>{" seto 501 40  ", " geto 501 ", " seto 501 40  ", " geto 501 "}));
  EXPECT_TRUE(session.lineErrorSeen);

  commands.clear();
  prompt.answers = {ModalResult::Ignore};
  // Three writes each read back wrong, so after three runs one dialog reports unconfirmed data,
  // and Ignore skips.
  replies = {"OK\r\n#", "4 {} OK\r\n#", "OK\r\n#", "4 {} OK\r\n#", "OK\r\n#", "4 {} OK\r\n#"};
  EXPECT_EQ(WriteTable(session, checked, true), DialogOutcome::doSkip);
  EXPECT_EQ(prompt.shown.back(), "ari: Меню: Записанные данные не подтверждены: устройство хранит другие значения");

  // Without verification and with no line error seen, a write is one seto and a read one geto.
  commands.clear();  // unverified, on a line that has not erred: one command each
  session.lineErrorSeen = false;
  replies = {"OK\r\n#", "4 {} OK\r\n#"};
  EXPECT_EQ(WriteTable(session, checked), DialogOutcome::doDone);
  EXPECT_EQ(ReadTable(session, checked, payload), DialogOutcome::doDone);
  EXPECT_EQ(commands.size(), 2u);
}

// Write wrappers use writing texts: ERR 1 becomes a write timeout. The payload's trailing space
// again gives two spaces.
TEST_F(ObjectCommandsTest, WritingWrappersUseTheWritingTexts) {
  replies = {"ERR 1\r\n#", "ERR 1\r\n#", "ERR 1\r\n#"};
  prompt.answers = {ModalResult::Ignore};
  EXPECT_EQ(WriteObject(session, table, "1 2 "), DialogOutcome::doSkip);
  EXPECT_EQ(prompt.shown.back(), "ari: Таблица сообщений: Тайм-аут при записи");
  EXPECT_EQ(commands.back(), " seto 7 1 2  ");
}

TEST_F(ObjectCommandsTest, ReadObjectParamAndDeleteAddressTheField) {
  std::string payload;
  replies = {"{1:greet.ktm:0} OK\r\n#", "OK\r\n#"};
  // The field number is appended to the table's code: field "01" of table "7" is addressed as 701,
  // and "03" as 703.
  EXPECT_EQ(ReadObjectParam(session, table, "01", payload), DialogOutcome::doDone);
  EXPECT_EQ(payload, "{1:greet.ktm:0}");
  EXPECT_EQ(DeleteObjectFile(session, table, "03"), DialogOutcome::doDone);
  EXPECT_EQ(commands, (std::vector<std::string>{" getp 701 ", " del 703 "}));
  EXPECT_EQ(session.timeoutMs, 1000);
}

TEST(ResultMessage, DependsOnDirectionAndKind) {
  using D = TransferDirection;
  using K = CommandKind;
  // The same result reads differently by kind: trFileCrc is a plain error number for objects but a
  // CRC text for files. A device error with no own text is shown by its number, and an unknown one
  // takes the number passed as the fourth argument.
  EXPECT_EQ(ResultMessage(trFileCrc, D::Writing, K::Object), "Ошибка 12");
  EXPECT_EQ(ResultMessage(trFileCrc, D::Writing, K::File), "Ошибка CRC при загрузке файла");
  EXPECT_EQ(ResultMessage(trTooManyFailures, D::Writing, K::File), "Слишком много сбоев при загрузке файла");
  EXPECT_EQ(ResultMessage(trFileNotFound, D::Reading, K::File), "Файл не найден");
  EXPECT_EQ(ResultMessage(trNoFile, D::Writing, K::File), "Ошибка 103");
  EXPECT_EQ(ResultMessage(trBadValue, D::Reading, K::Object), "Неверное значение поля");
  EXPECT_EQ(ResultMessage(DeviceErrorResult(5), D::Reading, K::Object), "Ошибка 5");
  EXPECT_EQ(ResultMessage(trUnknownDeviceError, D::Reading, K::Object, 123), "Неизвестная ошибка устройства 123");
}

}  // namespace
}  // namespace quillon
