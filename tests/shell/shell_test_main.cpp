// Widget tests run headless: the offscreen platform unless a display is asked for explicitly, and a
// private settings folder so that no test sees the user's own preferences.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "shell/quillon_application.h"

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform cannot honour a fixed window size and says so for every dialog: noise.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  if (standardHandler) standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  standardHandler = qInstallMessageHandler(QuietMessages);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir privateHome;
  setenv("XDG_CONFIG_HOME", (privateHome.path() + "/config").toLocal8Bit().constData(), 1);
  // Backups before writes go to the private home, not the user's.
  setenv("XDG_DATA_HOME", (privateHome.path() + "/data").toLocal8Bit().constData(), 1);
  setenv("XDG_RUNTIME_DIR", (privateHome.path() + "/runtime").toLocal8Bit().constData(), 0);
  QDir().mkpath(privateHome.path() + "/runtime");
  QFile::setPermissions(privateHome.path() + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  quillon::QuillonApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
