// Headless unless a display is asked for, with private settings and runtime folders, and the
// simulator the build made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QUILLON_SIMULATOR", QUILLON_SIMULATOR_PATH, 0);
  QTemporaryDir privateHome;
  setenv("XDG_CONFIG_HOME", (privateHome.path() + "/config").toLocal8Bit().constData(), 1);
  // Backups before writes go to the private home, not the user's.
  setenv("XDG_DATA_HOME", (privateHome.path() + "/data").toLocal8Bit().constData(), 1);
  setenv("XDG_RUNTIME_DIR", (privateHome.path() + "/runtime").toLocal8Bit().constData(), 0);
  QDir().mkpath(privateHome.path() + "/runtime");
  QFile::setPermissions(privateHome.path() + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
