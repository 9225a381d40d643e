/*
 * Exercises Connect and Disconnect with a scripted line and a locator that returns whatever path
 * the test sets. The table's key "90" becomes the geto query. Connect reports failures through the
 * prompt, logs in through the session, queries the table and passes the reply's payload to the
 * apply callback. Disconnect sends the quit line and closes the port.
 */
#include "devicelink/connection.h"

#include <gtest/gtest.h>

#include "fake_table.h"
#include "scripted_link.h"
#include "scripted_prompt.h"

namespace quillon {
namespace {

using test::FakeTable;
using test::ScriptedLink;
using test::ScriptedPrompt;

class FixedLocator final : public PortLocator {
 public:
  // Left empty, it makes Connect report that no device was found.
  std::string path;
  std::string ChooseDevicePort() override { return path; }
  bool IsUsb() const override { return true; }
};

class RefusingPort final : public SerialPort {
 public:
  // Every open fails, and LastError supplies the reason the error message must carry on its second
  // line.
  bool Open(const std::string&) override { return false; }
  void Close() override {}
  bool IsOpen() const override { return false; }
  void Write(const std::string&) override {}
  std::string ReadAvailable() override { return {}; }
  void PurgeInput() override {}
  void SetDataArrivedHandler(std::function<void()>) override {}
  std::string LastError() const override { return "Permission denied"; }
};

class ConnectionTest : public ::testing::Test {
 protected:
  ScriptedLink link;
  ConsoleSession session{link, link};
  ScriptedPrompt prompt;
  FixedLocator locator;
  FakeTable info{"90", "Информация об устройстве"};
  std::string applied;
  void SetUp() override { session.SetPrompt(&prompt); }
  bool Run(const std::string& password) {
    // The callback records what Connect applies, so a test can check the payload after the reply's
    // OK is stripped.
    return Connect(session, locator, password, info, [this](const std::string& p) { applied = p; });
  }
};

TEST_F(ConnectionTest, NoDeviceFound) {
  EXPECT_FALSE(Run("1"));
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"error: Устройство не обнаружено"}));
}

TEST_F(ConnectionTest, PortThatWillNotOpenShowsTheReasonOnASecondLine) {
  RefusingPort port;
  ConsoleSession refused{port, link};
  refused.SetPrompt(&prompt);
  locator.path = "/dev/ttyUSB0";
  EXPECT_FALSE(Connect(refused, locator, "1", info, nullptr));
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"error: Не удалось открыть COM порт.\nPermission denied"}));
}

TEST_F(ConnectionTest, LogsInWithACorrectedPasswordAndReadsTheDeviceInformation) {
  locator.path = "/dev/pts/9";
  link.onWrite = [&](const std::string& w) {
    if (w == "6\r quit\r") link.Deliver("Password: ", 10);
    if (w == "old\r") link.Deliver("ERROR\r\nPassword: ", 10);
    if (w == "new\r") link.Deliver("\r\n# ", 10);
    // The reply arrives in 5-byte pieces. Its payload must reach applied whole and without the OK.
    if (w == " geto 90 ") link.Deliver("'RM728' '2.01' 123456 OK\r\n#", 10, 5);
  };
  // The rejected "old" leads to a password entry dialog, answered here with "new", which the
  // session then keeps.
  prompt.texts = {std::string("new")};
  EXPECT_TRUE(Run("old"));
  EXPECT_EQ(applied, "'RM728' '2.01' 123456");
  EXPECT_EQ(session.password, "new");
  // A successful connect leaves the link open for later commands.
  EXPECT_TRUE(link.IsOpen());

  Disconnect(session);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(link.writes.back(), " quit\r");
}

}  // namespace
}  // namespace quillon
