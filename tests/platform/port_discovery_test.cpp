/*
 * Tests how the serial port of the device is found. FindUsbPort picks a port from a list of
 * entries by serial prefix and exact product name. An environment variable can name a key=value
 * file that adds a simulated adapter to the system's list. DevicePortLocator chooses between an
 * explicit path, the USB search and a COM port path, and PortFailureReason turns an open failure
 * into a message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/device_port_locator.h"
#include "platform/port_open_failure.h"
#include "platform/usb_port_finder.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

SerialPortEntry Port(const char* path, const char* serial, const char* product) {
  SerialPortEntry port;
  port.devicePath = path;
  port.serial = serial;
  port.product = product;
  return port;
}

TEST(FindUsbPort, MatchesSerialPrefixAndExactProduct) {
  struct Case {
    std::vector<SerialPortEntry> ports;
    const char* expected;
  };
  // The expectations set the rule: the serial must begin with the prefix (XOR72 fails), the
  // product must match exactly (a trailing space or lower case fails), an entry with an empty
  // device path is skipped, and when two entries match, the first in the list wins.
  const std::vector<Case> cases = {
      {{}, ""},
      {{Port("/dev/ttyS0", "", "")}, ""},
      {{Port("/dev/ttyUSB0", "FT123", "FT232R USB UART"), Port("/dev/ttyUSB1", "OR72A001", "RM72xUSB")},
       "/dev/ttyUSB1"},
      {{Port("/dev/ttyUSB0", "XOR72", "RM72xUSB")}, ""},
      {{Port("/dev/ttyUSB0", "OR72", "RM72xUSB ")}, ""},
      {{Port("/dev/ttyUSB0", "OR72", "rm72xusb")}, ""},
      {{Port("", "OR72", "RM72xUSB")}, ""},
      {{Port("/dev/ttyUSB2", "OR2", "RM72xUSB"), Port("/dev/ttyUSB3", "OR1", "RM72xUSB")}, "/dev/ttyUSB2"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindUsbPort(c.ports), c.expected);
}

class AdapterFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The random suffix keeps concurrent runs from sharing one adapter file.
    file_ = fs::temp_directory_path() / ("quillon-adapter-" + std::to_string(random()));
  }
  void TearDown() override {
    // The variable is unset before the file is removed, so a later test never lists this test's
    // simulated adapter.
    unsetenv(kAdapterFileVariable);
    fs::remove(file_);
  }
  void Write(const std::string& text) { std::ofstream(file_) << text; }
  fs::path file_;
};

TEST_F(AdapterFile, TheSimulatedAdapterJoinsTheSystemsList) {
  // The variable only names the file. The file is read again on each call, as the later rewrite
  // and removal show.
  setenv(kAdapterFileVariable, file_.c_str(), 1);
  Write("serial=OR72A00117\nproduct=RM72xUSB\nport=/dev/pts/7\n");
  const std::vector<SerialPortEntry> ports = ListSerialPorts();
  ASSERT_FALSE(ports.empty());
  EXPECT_TRUE(ports.back().simulated);
  EXPECT_EQ(ports.back().devicePath, "/dev/pts/7");
  EXPECT_EQ(FindUsbPort(), "/dev/pts/7");
  Write("serial=ZZ\nproduct=RM72xUSB\nport=/dev/pts/7\n");
  EXPECT_EQ(FindUsbPort(), "");
  fs::remove(file_);  // the device is switched off
  EXPECT_EQ(FindUsbPort(), "");
  for (const SerialPortEntry& port : ListSerialPorts()) EXPECT_FALSE(port.simulated);
}

TEST_F(AdapterFile, WithoutTheVariableNothingIsRead) {
  Write("serial=OR72A00117\nproduct=RM72xUSB\nport=/dev/pts/7\n");
  unsetenv(kAdapterFileVariable);
  for (const SerialPortEntry& port : ListSerialPorts()) EXPECT_FALSE(port.simulated);
}

TEST(DevicePortLocator, AnExplicitPathIsFollowedByItsPresence) {
  std::random_device random;
  const fs::path path = fs::temp_directory_path() / ("quillon-link-" + std::to_string(random()));
  // With an explicit path, the locator reports it only while something exists there, and an empty
  // string otherwise.
  DevicePortLocator locator(58, 3, path.string());
  EXPECT_EQ(locator.FindUsbPort(), "");
  std::ofstream(path) << "";
  EXPECT_EQ(locator.FindUsbPort(), path.string());
  fs::remove(path);
}

TEST(DevicePortLocator, ExplicitPathUsbOrComPort) {
  EXPECT_EQ(DevicePortLocator(58, 3, "/dev/pts/4").ChooseDevicePort(), "/dev/pts/4");
  EXPECT_TRUE(DevicePortLocator(58, 3).IsUsb());
  // 57 is not a USB configuration, so the COM number is used: 3 gives /dev/ttyS2, because
  // ComPortPath maps COM n to ttyS(n-1) and maps 0 to an empty path.
  EXPECT_FALSE(DevicePortLocator(57, 3).IsUsb());
  EXPECT_EQ(DevicePortLocator(57, 3).ChooseDevicePort(), "/dev/ttyS2");
  EXPECT_EQ(ComPortPath(1), "/dev/ttyS0");
  EXPECT_EQ(ComPortPath(0), "");
}

TEST(PortFailureReason, NamesTheUsualCauses) {
  const std::string denied = PortFailureReason(PortFailureKind::PermissionDenied, "/dev/ttyUSB0", "Permission denied");
  // An rfind at position 0 checks that the message starts with the path, the system text and a
  // newline; advice follows after it.
  EXPECT_EQ(denied.rfind("/dev/ttyUSB0: Permission denied\n", 0), 0u);
  EXPECT_NE(denied.find("dialout"), std::string::npos);
  EXPECT_NE(PortFailureReason(PortFailureKind::Busy, "/dev/ttyUSB0", "busy").find("ModemManager"), std::string::npos);
  EXPECT_EQ(PortFailureReason(PortFailureKind::Other, "/dev/x", "I/O error"), "/dev/x: I/O error");
}

}  // namespace
}  // namespace quillon
