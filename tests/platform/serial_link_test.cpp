// The Qt serial port and event pump on a real pseudo-terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QTimer>
#include <chrono>

#include "devicelink/console_session.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"

namespace quillon {
namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal pair: the port under test opens the slave's path, and the test plays the
// device on the master descriptor.
class Pty {
 public:
  Pty() {
    char name[256] = {};
    EXPECT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(slave_, &raw);
    // Raw mode, so the line discipline neither echoes nor translates CR and LF; the bytes test
    // needs every byte to arrive unchanged.
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    path_ = name;
  }
  ~Pty() { GoAway(); }
  // The device end vanishes, as a USB adapter does when the device is switched off.
  void GoAway() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    // Setting both to -1 makes a second GoAway, such as the destructor's after a test called it,
    // close nothing.
    master_ = slave_ = -1;
  }
  const std::string& Path() const { return path_; }
  void DeviceWrites(const std::string& bytes) const {
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string DeviceReads() const {
    std::string all;
    char buffer[4096];
    // Stops after a 20 ms wait with nothing to read, or after 50 reads, so it collects what the
    // port has sent without waiting long.
    for (int i = 0; i < 50; ++i) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(master_, &set);
      timeval wait{0, 20000};
      if (select(master_ + 1, &set, nullptr, nullptr, &wait) <= 0) break;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      all.append(buffer, static_cast<std::size_t>(n));
    }
    return all;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SerialLinkTest : public ::testing::Test {
 protected:
  Pty pty;
  QtSerialPort port;
  QtEventPump pump;
  // session is declared after port and pump because members are built in declaration order and it
  // is given both.
  ConsoleSession session{port, pump};
  void SetUp() override { ASSERT_TRUE(port.Open(pty.Path())) << port.LastError(); }
};

TEST_F(SerialLinkTest, BytesTravelUnchangedBothWays) {
  session.SendText(" geto 0 \r\n\x01\xFF");
  EXPECT_EQ(pty.DeviceReads(), std::string(" geto 0 \r\n\x01\xFF"));
  // A timer writes the reply while WaitForReply runs the event loop. The payload is the text
  // before the OK, and the byte above 0x7F comes through unchanged.
  QTimer::singleShot(50, [&] { pty.DeviceWrites("1 '\xCF' OK\r\n#"); });
  session.timeoutMs = 2000;
  const CommandReply reply = session.WaitForReply();
  EXPECT_EQ(reply.code, trOk);
  EXPECT_EQ(reply.payload, "1 '\xCF'");
}

TEST_F(SerialLinkTest, TimeoutIsKeptWithMillisecondAccuracy) {
  for (int timeout : {100, 300}) {
    session.timeoutMs = timeout;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(session.WaitForReply().code, trTimeout);
    const long long elapsed = MsSince(start);
    EXPECT_GE(elapsed, timeout);
    // The wait must last at least the timeout and end less than 250 ms after it.
    EXPECT_LT(elapsed, timeout + 250);
  }
}

TEST_F(SerialLinkTest, StopFromAnEventEndsTheWaitAtOnce) {
  // RequestStop runs from a timer inside the wait's own event loop, and the wait returns cancelled
  // long before its 5000 ms timeout.
  QTimer::singleShot(100, [&] { session.RequestStop(); });
  session.timeoutMs = 5000;
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(session.WaitForReply().code, trCancelled);
  EXPECT_LT(MsSince(start), 100 + 250);
}

TEST_F(SerialLinkTest, AVanishingDeviceEndsTheWaitAtOnceAndClosesThePort) {
  int lostCalls = 0;
  port.SetLineLostHandler([&] { ++lostCalls; });
  // Closing both pty ends makes the open port see the line drop while the wait is running.
  QTimer::singleShot(100, [&] { pty.GoAway(); });
  session.timeoutMs = 5000;
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(session.WaitForReply().code, trLineLost);
  EXPECT_LT(MsSince(start), 100 + 250);
  EXPECT_TRUE(port.LineLost());
  EXPECT_FALSE(port.IsOpen());
  // The handler runs once per loss; the send and wait after it do not call it again.
  EXPECT_EQ(lostCalls, 1);
  EXPECT_EQ(session.LineLostText(),
            "Связь с устройством потеряна\n" + pty.Path() + ": устройство отключено от компьютера.");
  // Nothing more happens on the closed port, and every later wait ends at once.
  session.SendText("quit");
  EXPECT_EQ(session.WaitForReply().code, trLineLost);
  EXPECT_EQ(lostCalls, 1);
}

TEST_F(SerialLinkTest, PurgeDiscardsWhatArrived) {
  pty.DeviceWrites("stale OK\r\n#");
  QTimer::singleShot(100, [] {});
  // The pump waits 100 ms on a condition that never holds, so the stale reply has reached the port
  // before PurgeInput drops it.
  pump.WaitUntil([] { return false; }, Clock::now() + std::chrono::milliseconds(100));
  session.PurgeInput();
  QTimer::singleShot(20, [&] { pty.DeviceWrites("fresh OK\r\n#"); });
  EXPECT_EQ(session.WaitForReply().payload, "fresh");
}

TEST_F(SerialLinkTest, ASecondOpenOfTheSamePortIsExplained) {
  QtSerialPort second;
  // The fixture's port already holds the pty, so a second open fails, and its error names the
  // path.
  EXPECT_FALSE(second.Open(pty.Path()));
  EXPECT_NE(second.LastError().find(pty.Path()), std::string::npos);
  EXPECT_NE(second.LastError().find("ModemManager"), std::string::npos) << second.LastError();
}

TEST(SerialPortOpen, AMissingDeviceIsNamed) {
  QtSerialPort port;
  EXPECT_FALSE(port.Open("/dev/quillon-no-such-tty"));
  EXPECT_EQ(port.LastError(), "/dev/quillon-no-such-tty: устройство не найдено.");
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace quillon
