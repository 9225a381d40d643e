#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "platform/device_port_locator.h"

namespace quillon {
namespace {

// The user's settings store in a private folder: the machine's own is never read or written.
class SettingsStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir home;

  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
  }
  static QSettings Store() { return QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon")); }
};

// A configuration on a COM port (its number not ending in 8) opens the port the user stored.
TEST_F(SettingsStoreTest, TheCommandLineTakesTheStoredComPort) {
  constexpr int kComConfiguration = 57;
  struct Case {
    const char* stored;  // nullptr: nothing stored
    int port;
  };
  for (const Case c : {Case{"7", 7}, Case{" 12 ", 12}, Case{nullptr, kDefaultComPort}, Case{"COM7", kDefaultComPort}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    {
      QSettings store = Store();
      store.clear();
      if (c.stored) store.setValue(QString::fromLatin1(kComPortKey), QString::fromLatin1(c.stored));
    }
    EXPECT_EQ(StoredComPort(), c.port);
    EXPECT_EQ(DevicePortLocator(kComConfiguration, StoredComPort()).ChooseDevicePort(), ComPortPath(c.port));
    // Reading leaves the store as it was.
    EXPECT_EQ(Store().contains(QString::fromLatin1(kComPortKey)), c.stored != nullptr);
  }
}

}  // namespace
}  // namespace quillon
