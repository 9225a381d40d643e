/*
 * Table-driven check of DeviceOptions::TakeFrom. Each case passes an argument list and then
 * compares four results: the simulator flag, the port path, the arguments left in the list, and
 * whether an error text was set. The cases show that the first argument stays as the program name.
 * They also show that "--port PATH" and "--port=PATH" are both removed, and that a missing or
 * empty path gives an error.
 */
#include <gtest/gtest.h>

#include "shell/device_windows.h"

namespace quillon::test {
namespace {

struct OptionsCase {
  const char* name;
  QStringList arguments;
  bool simulator;
  std::string portPath;
  QStringList rest;
  bool error;
};

TEST(DeviceOptions, AreTakenOutOfTheCommandLine) {
  const OptionsCase cases[] = {
      {"nothing", {"quillon", "a.qcf"}, false, "", {"quillon", "a.qcf"}, false},
      {"simulator", {"quillon", "--simulator", "a.qcf"}, true, "", {"quillon", "a.qcf"}, false},
      // The path is no settings file to open, even when it does not start with "--".
      {"port", {"quillon", "--port", "/dev/ttyUSB3", "a.qcf"}, false, "/dev/ttyUSB3", {"quillon", "a.qcf"}, false},
      {"port with =", {"quillon", "a.qcf", "--port=/dev/pts/4"}, false, "/dev/pts/4", {"quillon", "a.qcf"}, false},
      {"port without a path", {"quillon", "--port"}, false, "", {"quillon"}, true},
      {"empty port", {"quillon", "--port="}, false, "", {"quillon"}, true},
      {"program name kept", {"--simulator"}, false, "", {"--simulator"}, false},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // TakeFrom edits the list in place, so each case works on its own copy of the arguments.
    QStringList arguments = c.arguments;
    const DeviceOptions options = DeviceOptions::TakeFrom(arguments);
    EXPECT_EQ(options.simulator, c.simulator);
    EXPECT_EQ(options.portPath, c.portPath);
    EXPECT_EQ(arguments, c.rest);
    EXPECT_EQ(!options.error.isEmpty(), c.error);
  }
}

}  // namespace
}  // namespace quillon::test
