/*
 * Tests ConsoleSession's waits and login logic against a ScriptedLink on a simulated clock, so the
 * elapsed times checked here are exact. Replies, text and single bytes all come from the same
 * input fed by the link. Each wait ends on a match, its limit, a stop request or a lost line, and
 * the tests check both the result and the moment it came. Login sends the login line, answers the
 * password prompt and reads the device's verdict. LoginWithDialogs adds retries and prompt dialogs
 * around it, and Quit leaves the console.
 */
#include "devicelink/console_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "scripted_link.h"
#include "scripted_prompt.h"

namespace quillon {
namespace {

using test::ScriptedLink;
using test::ScriptedPrompt;

class ConsoleSessionTest : public ::testing::Test {
 protected:
  ScriptedLink link;
  ConsoleSession session{link, link};
  ScriptedPrompt prompt;
  void SetUp() override { session.SetPrompt(&prompt); }
};

TEST_F(ConsoleSessionTest, ReplyArrivingInChunksOfAnySizeIsAssembled) {
  // PurgeInput clears anything left over between rounds, so each chunk size is tested on the same
  // reply.
  for (std::size_t chunk : {1u, 2u, 3u, 7u, 0u}) {
    session.PurgeInput();
    link.Deliver("0 1 'abc' 0930 OK\r\n#", 10, chunk);
    session.timeoutMs = 1000;
    const CommandReply reply = session.WaitForReply();
    EXPECT_EQ(reply.code, trOk) << chunk;
    // The payload is the reply without its trailing OK, CRLF and # prompt.
    EXPECT_EQ(reply.payload, "0 1 'abc' 0930") << chunk;
  }
}

TEST_F(ConsoleSessionTest, SilenceEndsAfterTheTimeout) {
  session.timeoutMs = 1000;
  // Without the closing CRLF and prompt, the reply never completes.
  link.Deliver("12 OK", 100);  // never completes
  EXPECT_EQ(session.WaitForReply().code, trTimeout);
  // The wait ends exactly when timeoutMs runs out.
  EXPECT_EQ(link.ElapsedMs(), 1000);
  EXPECT_TRUE(session.ReplyBuffer().empty());  // an abandoned exchange leaves nothing behind
}

TEST_F(ConsoleSessionTest, StopEndsTheWaitAtOnce) {
  session.timeoutMs = 1000;
  link.At(300, [&] { session.RequestStop(); });
  EXPECT_EQ(session.WaitForReply().code, trCancelled);
  // The stop at 300 ms ends the wait then, long before the 1000 ms limit.
  EXPECT_EQ(link.ElapsedMs(), 300);
}

// Every kind of wait ends the moment the line goes away, however long its own limit.
struct LossCase {
  const char* name;
  std::function<TransferResult(ConsoleSession&)> wait;
};

class LineLossTest : public ConsoleSessionTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LineLossTest, EndsTheWaitAtOnce) {
  session.timeoutMs = 5000;
  link.Deliver("partial", 100);
  // Bytes are still arriving when the line goes at 300 ms, far below the 5000 ms limit.
  link.LoseLine(300);
  EXPECT_EQ(GetParam().wait(session), trLineLost);
  EXPECT_EQ(link.ElapsedMs(), 300);
  EXPECT_TRUE(session.LineLost());
  EXPECT_EQ(session.LineLostText(), "Связь с устройством потеряна\nУстройство отключено");
  // A wait that starts on a lost line does not sleep at all.
  EXPECT_EQ(GetParam().wait(session), trLineLost);
  EXPECT_EQ(link.ElapsedMs(), 300);
}

INSTANTIATE_TEST_SUITE_P(Waits, LineLossTest,
                         ::testing::Values(LossCase{"Reply", [](ConsoleSession& s) { return s.WaitForReply().code; }},
                                           LossCase{"TextWithoutLimit",
                                                    [](ConsoleSession& s) { return s.WaitForText("never", 0); }},
                                           LossCase{"AnyText",
                                                    [](ConsoleSession& s) {
                                                      return s.WaitForAnyText({"-", "START"});
                                                    }},
                                           LossCase{"Byte",
                                                    [](ConsoleSession& s) {
                                                      std::uint8_t byte = 0;
                                                      // Drains the bytes that arrived before the loss, so
                                                      // the final read is the one that meets the lost
                                                      // line.
                                                      while (s.ReadByte(5000, byte) == trOk) {
                                                      }
                                                      return s.ReadByte(5000, byte);
                                                    }},
                                           LossCase{"Login", [](ConsoleSession& s) { return s.Login("1234"); }},
                                           LossCase{"Quit", [](ConsoleSession& s) { return s.Quit(); }}),
                         [](const ::testing::TestParamInfo<LossCase>& param) { return std::string(param.param.name); });

TEST_F(ConsoleSessionTest, ALostLineIsNotRetriedByTheLogin) {
  link.LoseLine(200);
  EXPECT_EQ(session.LoginWithDialogs(), DialogOutcome::doLineLost);
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"error: Связь с устройством потеряна\nУстройство отключено"}));
  // No retry or quit follows the loss.
  EXPECT_EQ(link.writes.size(), 1u);  // the one login attempt's first line
  EXPECT_EQ(link.writesAfterLoss, 0);
}

TEST_F(ConsoleSessionTest, AStopBeforeAnExchangeIsForgotten) {
  // A stop requested while no wait is running does not cancel the next wait.
  session.RequestStop();
  session.timeoutMs = 1000;
  link.Deliver("OK\r\n#", 10);
  EXPECT_EQ(session.WaitForReply().code, trOk);
}

TEST_F(ConsoleSessionTest, TextAfterAMatchStaysForTheNextWait) {
  link.Deliver("Start YModem upload\r\nC", 10);
  EXPECT_EQ(session.WaitForText("Start YModem upload", 3000), trOk);
  // The "C" after the matched text is still buffered, so the second wait succeeds at the same 10
  // ms.
  EXPECT_EQ(session.WaitForText("C", 3000), trOk);
  EXPECT_EQ(link.ElapsedMs(), 10);
}

TEST_F(ConsoleSessionTest, WaitForTextWithoutLimitWaitsUntilStop) {
  link.At(60000, [&] { session.RequestStop(); });
  // A limit of 0 means no limit, so the wait lasts until the stop at 60000 ms.
  EXPECT_EQ(session.WaitForText("Launching program...", 0), trCancelled);
  EXPECT_EQ(link.ElapsedMs(), 60000);
}

TEST_F(ConsoleSessionTest, ReadByteTakesOneByteAtATimeAndTimesOut) {
  link.Deliver("ab", 5);
  std::uint8_t byte = 0;
  ASSERT_EQ(session.ReadByte(1000, byte), trOk);
  EXPECT_EQ(byte, 'a');
  ASSERT_EQ(session.ReadByte(1000, byte), trOk);
  EXPECT_EQ(byte, 'b');
  EXPECT_EQ(session.ReadByte(1000, byte), trTimeout);
  EXPECT_EQ(session.timeoutMs, 1000);
  // The per-call limit leaves timeoutMs unchanged. The 1005 ms are the 5 ms delivery plus the
  // third read's full 1000 ms.
  EXPECT_EQ(link.ElapsedMs(), 1005);
}

// The device as it answers the login: what it prints before the password prompt and what it answers
// to the password.
struct LoginCase {
  const char* name;
  const char* password;
  const char* greeting;     // after "6\r quit\r"
  const char* afterReturn;  // after "\r" (when the greeting does not end with the prompt)
  const char* answer;       // after the password
  TransferResult expected;
  bool returnSent;
};

class LoginTest : public ConsoleSessionTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTest, Variants) {
  const LoginCase& c = GetParam();
  link.onWrite = [&](const std::string& w) {
    // Greeting, after-return text and answer arrive in 3-, 4- and 2-byte pieces, so Login must
    // match text across chunk boundaries.
    if (w == "6\r quit\r") link.Deliver(c.greeting, 20, 3);
    if (w == "\r") link.Deliver(c.afterReturn, 20, 4);
    if (w == std::string(c.password) + "\r") link.Deliver(c.answer, 20, 2);
  };
  session.timeoutMs = 1000;
  EXPECT_EQ(session.Login(c.password), c.expected);
  const std::vector<std::string>& w = link.writes;
  // returnSent states whether Login had to send a bare return to bring up the password prompt.
  EXPECT_EQ(std::find(w.begin(), w.end(), "\r") != w.end(), c.returnSent);
}

// A # after the password is success, ERROR is a bad password, and BUSY is a busy device. The menu
// prompt counts as success only for mubo. With no prompt at all, Login sends the return and still
// times out.
INSTANTIATE_TEST_SUITE_P(
    Console, LoginTest,
    ::testing::Values(
        LoginCase{"PromptShownAlready", "1234", "OK\r\nPassword: ", "", "\r\n#", trOk, false},
        LoginCase{"PromptAfterReturn", "1234", "garbage", "\r\nPassword: ", "\r\n# ", trOk, true},
        LoginCase{"WrongPassword", "1234", "Password: ", "", "\r\nERROR\r\nPassword: ", trBadPassword, false},
        LoginCase{"Busy", "1234", "Password: ", "", "\r\nBUSY\r\n", trBusy, false},
        LoginCase{"ServicePasswordTakesTheMenu", "mubo", "Password: ", "", "1. Log\r\nYour choice: ", trOk, false},
        LoginCase{"OtherPasswordNeedsThePrompt", "1234", "Password: ", "", "1. Log\r\nYour choice: ", trTimeout, false},
        LoginCase{"NoPromptAtAll", "1234", "", "", "", trTimeout, true}),
    [](const ::testing::TestParamInfo<LoginCase>& param) { return std::string(param.param.name); });

TEST_F(ConsoleSessionTest, LoginWaitsTheWholeFirstTimeoutEvenWhenThePromptCameEarly) {
  link.onWrite = [&](const std::string& w) {
    if (w == "6\r quit\r") link.Deliver("Password: ", 10);
    if (w == "1234\r") link.Deliver("#", 10);
  };
  session.timeoutMs = 1000;
  EXPECT_EQ(session.Login("1234"), trOk);
  // Login waits the full 1000 ms before sending the password, though the prompt came at 10 ms. The
  // # answer then takes 10 ms more, giving 1010.
  EXPECT_EQ(link.ElapsedMs(), 1010);
  EXPECT_EQ(link.writes, (std::vector<std::string>{"6\r quit\r", "1234\r"}));
}

TEST_F(ConsoleSessionTest, LoginWithDialogsMakesThreeAttemptsThenAsks) {
  // No script answers, so all three attempts time out before the Retry/Abort question is asked.
  prompt.answers = {ModalResult::Retry};
  session.password = "1234";
  EXPECT_EQ(session.LoginWithDialogs(), DialogOutcome::doRetry);
  EXPECT_EQ(std::count(link.writes.begin(), link.writes.end(), "6\r quit\r"), 3);
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"ar: Нет ответа от устройства"}));
  prompt.answers = {ModalResult::Abort};
  // The dialog's answer maps straight to the outcome, so Abort gives doAbort.
  EXPECT_EQ(session.LoginWithDialogs(), DialogOutcome::doAbort);
}

TEST_F(ConsoleSessionTest, LoginWithDialogsAsksForANewPasswordAfterAWrongOne) {
  link.onWrite = [&](const std::string& w) {
    if (w == "6\r quit\r") link.Deliver("Password: ", 10);
    if (w == "old\r") link.Deliver("ERROR", 10);
  };
  session.password = "old";
  // The entry dialog shows a title, a label and the old password. Its answer replaces
  // session.password.
  prompt.texts = {std::string("new")};
  EXPECT_EQ(session.LoginWithDialogs(), DialogOutcome::doRetry);
  EXPECT_EQ(session.password, "new");
  EXPECT_EQ(prompt.shown.back(), "ask: Неверный пароль|Введите пароль:|old");
  session.password = "old";
  // With no text queued, the entry box is cancelled and the old password is kept.
  EXPECT_EQ(session.LoginWithDialogs(), DialogOutcome::doCancelled);  // the entry box was cancelled
  EXPECT_EQ(session.password, "old");
}

TEST_F(ConsoleSessionTest, LoginWithDialogsReportsABusyDeviceAndAStop) {
  link.onWrite = [&](const std::string& w) {
    if (w == "6\r quit\r") link.Deliver("Password: ", 10);
    if (w == "1234\r") link.Deliver("BUSY", 10);
  };
  session.password = "1234";
  prompt.answers = {ModalResult::Retry};
  EXPECT_EQ(session.LoginWithDialogs(), DialogOutcome::doRetry);
  EXPECT_EQ(prompt.shown.back(), "ar: Устройство занято. Дождитесь освобождения всех линий.");

  // Every write now schedules a stop 100 ms later, so the login is cancelled and reported as
  // stopped by the user.
  link.onWrite = [&](const std::string&) { link.At(100, [&] { session.RequestStop(); }); };
  EXPECT_EQ(session.LoginWithDialogs(), DialogOutcome::doCancelled);
  EXPECT_EQ(prompt.shown.back(), "message: Передача прервана пользователем");
}

TEST_F(ConsoleSessionTest, QuitAnswersAPasswordPromptWithReturn) {
  link.onWrite = [&](const std::string& w) {
    // A password prompt after quit is answered with a bare return.
    if (w == " quit\r") link.Deliver("\r\nPassword:", 5, 3);
  };
  session.timeoutMs = 100;
  EXPECT_EQ(session.Quit(), trOk);
  EXPECT_EQ(link.writes.back(), "\r");

  link.onWrite = [&](const std::string& w) {
    if (w == " quit\r") link.Deliver("OK\r\n", 5);
  };
  EXPECT_EQ(session.Quit(), trOk);
  // A plain OK ends Quit without any further write.
  EXPECT_EQ(link.writes.back(), " quit\r");

  link.onWrite = nullptr;
  // With no answer at all, Quit reports a timeout.
  EXPECT_EQ(session.Quit(), trTimeout);
}

}  // namespace
}  // namespace quillon
