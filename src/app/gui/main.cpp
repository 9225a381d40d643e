// quillon [--simulator | --port PATH] [FILE.qcf]: the configurator's desktop program.
//
// --simulator starts rm72x-sim as the device, so that every device command can be tried without
// hardware; --port PATH talks to the device on that path instead of looking for it.
//
// QUILLON_SCREENSHOT=picture.png makes the program save a picture of its main window once the
// start-up database is shown, and quit (scripts/screenshot uses it).
#include <QMessageBox>
#include <QTimer>

#include "shell/application_windows.h"
#include "shell/quillon_application.h"

namespace {

void SaveScreenshotAndQuit(quillon::Tfrm_main& window, const QString& path) {
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, path] {
    if (!window.isVisible() || window.State() != quillon::ShellState::Clean) return;
    poll->stop();
    const bool saved = window.grab().save(path);
    QCoreApplication::exit(saved ? 0 : 1);
  });
  poll->start(100);
}

}  // namespace

int main(int argc, char** argv) {
  quillon::QuillonApplication application(argc, argv);
  QStringList arguments = application.arguments();
  quillon::DeviceOptions deviceOptions = quillon::DeviceOptions::TakeFrom(arguments);
  quillon::ApplicationWindows windows(quillon::ShellEnvironment::FromProcess(arguments), std::move(deviceOptions));
  if (QString error; !windows.Devices().Start(&error)) {
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), error);
    return 1;
  }
  windows.MainWindow().show();
  if (const QString screenshot = qEnvironmentVariable("QUILLON_SCREENSHOT"); !screenshot.isEmpty()) {
    SaveScreenshotAndQuit(windows.MainWindow(), screenshot);
  }
  return application.exec();
}
