// quillon [FILE.qcf]: the configurator's desktop program.
//
// QUILLON_SCREENSHOT=picture.png makes the program save a picture of its main window once the
// start-up database is shown, and quit (scripts/screenshot uses it).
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
  quillon::ApplicationWindows windows(quillon::ShellEnvironment::FromProcess(application.arguments()));
  windows.MainWindow().show();
  if (const QString screenshot = qEnvironmentVariable("QUILLON_SCREENSHOT"); !screenshot.isEmpty()) {
    SaveScreenshotAndQuit(windows.MainWindow(), screenshot);
  }
  return application.exec();
}
