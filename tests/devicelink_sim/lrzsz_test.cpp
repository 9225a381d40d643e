// The YModem sender and receiver against sz and rz from lrzsz, over pseudo-terminals joined like a
// serial line.
#include <gtest/gtest.h>

#include <filesystem>

#include "../devicelink/temp_folder.h"
#include "child_process.h"
#include "devicelink/ymodem.h"
#include "line_relay.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"

namespace quillon {
namespace {

using test::ChildProcess;
using test::LineRelay;
using test::Pattern;
using test::TempFolder;

bool Installed(const char* program) {
  return std::filesystem::exists(std::string("/usr/bin/") + program);
}

// Ten times the device line's 3490.9 bytes a second: long enough that rz, which purges its input just
// after each request, never purges a block that a real line would still be carrying; short enough to
// keep the test quick.
constexpr double kLineBytesPerSecond = 34909;

class LrzszTest : public ::testing::Test {
 protected:
  TempFolder folder;
  LineRelay line{kLineBytesPerSecond};
  QtSerialPort port;
  QtEventPump pump;
  ConsoleSession session{port, pump};

  void SetUp() override {
    if (!Installed("sz") || !Installed("rz")) GTEST_SKIP() << "lrzsz is not installed";
    ASSERT_TRUE(line.Ok());
    ASSERT_TRUE(port.Open(line.NearPath())) << port.LastError();
    std::filesystem::create_directories(folder.Path() / "peer");
  }
  void TearDown() override { port.Close(); }
};

TEST_F(LrzszTest, RzReceivesWhatWeSend) {
  for (std::size_t size : {0u, 1u, 1500u, 70000u}) {
    const std::string name = "f" + std::to_string(size) + ".bin";
    const std::string path = folder.Write(name, Pattern(size));
    ChildProcess rz("/usr/bin/rz", {"--ymodem", "-b", "-y", "-q"}, line.PeerInput(), line.PeerOutput(),
                    folder / "peer");
    // As after " ul ": the receiver asks first, then the transfer starts on a clean line.
    ASSERT_EQ(session.WaitForText("C", 5000), trOk);
    session.PurgeInput();
    EXPECT_EQ(YmodemSend(session, path), trOk) << size;
    EXPECT_EQ(rz.Wait(), 0) << size;
    EXPECT_TRUE(TempFolder::Read(folder / ("peer/" + name)) == Pattern(size)) << size;
  }
}

TEST_F(LrzszTest, WeReceiveWhatSzSends) {
  for (std::size_t size : {1u, 1501u, 70001u}) {
    const std::string name = "g" + std::to_string(size) + ".bin";
    folder.Write("peer/" + name, Pattern(size));
    ChildProcess sz("/usr/bin/sz", {"--ymodem", "-k", "-b", "-q", name}, line.PeerInput(), line.PeerOutput(),
                    folder / "peer");
    std::string received;
    EXPECT_EQ(YmodemReceive(session, folder / "in", received), trOk) << size;
    EXPECT_EQ(received, name);
    EXPECT_TRUE(TempFolder::Read(folder / ("in/" + name)) == Pattern(size)) << size;
    EXPECT_EQ(sz.Wait(), 0);
  }
}

}  // namespace
}  // namespace quillon
