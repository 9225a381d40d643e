#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/device_port_locator.h"
#include "platform/port_open_failure.h"
#include "platform/usb_port_finder.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// A piece of sysfs: ttys that link to USB devices with a serial number and a product name.
class FakeSysfs {
 public:
  FakeSysfs() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("quillon-sysfs-" + std::to_string(random()));
    fs::create_directories(root_ / "class/tty");
  }
  ~FakeSysfs() { fs::remove_all(root_); }
  void AddUsbTty(const std::string& tty, const std::string& serial, const std::string& product) {
    const fs::path usb = root_ / "devices/usb1" / ("1-" + tty);
    const fs::path interface = usb / "1-1:1.0" / tty;
    fs::create_directories(interface);
    std::ofstream(usb / "idVendor") << "0403\n";
    std::ofstream(usb / "serial") << serial << "\n";
    std::ofstream(usb / "product") << product << "\n";
    fs::create_directories(root_ / "class/tty" / tty);
    fs::create_directory_symlink(interface, root_ / "class/tty" / tty / "device");
  }
  void AddPlainTty(const std::string& tty) {
    const fs::path device = root_ / "devices/pnp0" / tty;
    fs::create_directories(device);
    fs::create_directories(root_ / "class/tty" / tty);
    fs::create_directory_symlink(device, root_ / "class/tty" / tty / "device");
  }
  std::string WriteAdapterFile(const std::string& text) {
    std::ofstream(root_ / "adapter") << text;
    return (root_ / "adapter").string();
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

TEST(FindUsbPort, MatchesSerialPrefixAndExactProduct) {
  struct Case {
    std::vector<std::array<const char*, 3>> ttys;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"ttyUSB0", "FT123", "FT232R USB UART"}, {"ttyUSB1", "OR72A001", "RM72xUSB"}}, "/dev/ttyUSB1"},
      {{{"ttyUSB0", "XOR72", "RM72xUSB"}}, ""},
      {{{"ttyUSB0", "OR72", "RM72xUSB "}}, ""},
      {{{"ttyUSB3", "OR1", "RM72xUSB"}, {"ttyUSB2", "OR2", "RM72xUSB"}}, "/dev/ttyUSB2"},
  };
  for (const Case& c : cases) {
    FakeSysfs sysfs;
    sysfs.AddPlainTty("ttyS0");
    for (const auto& tty : c.ttys) sysfs.AddUsbTty(tty[0], tty[1], tty[2]);
    EXPECT_EQ(FindUsbPort(sysfs.Root(), ""), c.expected);
  }
}

TEST(FindUsbPort, TheSimulatedAdapterIsAnAlternativeSource) {
  FakeSysfs sysfs;
  EXPECT_EQ(FindUsbPort(sysfs.Root(), sysfs.WriteAdapterFile("serial=OR72A00117\nproduct=RM72xUSB\nport=/dev/pts/7\n")),
            "/dev/pts/7");
  EXPECT_EQ(FindUsbPort(sysfs.Root(), sysfs.WriteAdapterFile("serial=ZZ\nproduct=RM72xUSB\nport=/dev/pts/7\n")), "");
  EXPECT_EQ(FindUsbPort(sysfs.Root(), (sysfs.Root() / "absent").string()), "");  // device switched off
}

TEST(DevicePortLocator, ExplicitPathUsbOrComPort) {
  EXPECT_EQ(DevicePortLocator(58, 3, "/dev/pts/4").ChooseDevicePort(), "/dev/pts/4");
  EXPECT_TRUE(DevicePortLocator(58, 3).IsUsb());
  EXPECT_FALSE(DevicePortLocator(57, 3).IsUsb());
  EXPECT_EQ(DevicePortLocator(57, 3).ChooseDevicePort(), "/dev/ttyS2");
  EXPECT_EQ(ComPortPath(1), "/dev/ttyS0");
  EXPECT_EQ(ComPortPath(0), "");
}

TEST(PortFailureReason, NamesTheUsualCauses) {
  const std::string denied = PortFailureReason(PortFailureKind::PermissionDenied, "/dev/ttyUSB0", "Permission denied");
  EXPECT_EQ(denied.rfind("/dev/ttyUSB0: Permission denied\n", 0), 0u);
  EXPECT_NE(denied.find("dialout"), std::string::npos);
  EXPECT_NE(PortFailureReason(PortFailureKind::Busy, "/dev/ttyUSB0", "busy").find("ModemManager"), std::string::npos);
  EXPECT_EQ(PortFailureReason(PortFailureKind::Other, "/dev/x", "I/O error"), "/dev/x: I/O error");
}

}  // namespace
}  // namespace quillon
