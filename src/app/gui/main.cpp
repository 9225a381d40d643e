// quillon [--simulator | --port PATH] [FILE.qcf]: the configurator's desktop program.
//
// --simulator starts rm72x-sim as the device, so that every device command can be tried without
// hardware; --port PATH talks to the device on that path instead of looking for it.
//
// QUILLON_SCREENSHOT=picture.png makes the program save a picture of its main window once the
// start-up database is shown, and quit (scripts/screenshot uses it); QUILLON_SCREENSHOT_TABLE=NAME
// (a section name such as "MENU(1)") shows that table's page in the picture.
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "schema/database.h"
#include "shell/application_windows.h"
#include "shell/quillon_application.h"

namespace {

void SaveScreenshotAndQuit(quillon::Tfrm_main& window, const QString& path) {
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, path] {
    if (!window.isVisible() || window.State() != quillon::ShellState::Clean) return;
    poll->stop();
    const QString table = qEnvironmentVariable("QUILLON_SCREENSHOT_TABLE");
    if (quillon::KT_TABLE* shown =
            table.isEmpty() ? nullptr : window.CurrentDatabase()->FindTable(table.toStdString())) {
      window.SelectTable(*shown);
      QCoreApplication::processEvents();
    }
    const bool saved = window.grab().save(path);
    QCoreApplication::exit(saved ? 0 : 1);
  });
  poll->start(100);
}

// --help and --version answer before any window system is needed (man pages are made from them).
bool AnswerWithoutWindows(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quillon %s\n", QUILLON_VERSION);
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "Usage: quillon [--simulator | --port PATH] [FILE.qcf]\n"
          "\n"
          "The configurator of RM72x telephone auto-attendants: opens FILE.qcf, or starts with the\n"
          "untitled \"noname.qcf\".\n"
          "\n"
          "Options:\n"
          "  --simulator        start rm72x-sim as the demo device, so that every device command can be\n"
          "                     tried without hardware\n"
          "  --port PATH        talk to the device on this serial port instead of its USB adapter\n"
          "  --help             show this text and exit\n"
          "  --version          show the version and exit\n"
          "\n"
          "The device's USB adapter is found by its serial number (\"OR...\") and product (\"RM72xUSB\").\n"
          "quillon-cli does every device job from the command line.\n");
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerWithoutWindows(argc, argv)) return 0;
  quillon::QuillonApplication application(argc, argv);
  QStringList arguments = application.arguments();
  quillon::DeviceOptions deviceOptions = quillon::DeviceOptions::TakeFrom(arguments);
  quillon::ApplicationWindows windows(quillon::ShellEnvironment::FromProcess(arguments), std::move(deviceOptions));
  application.SetPrompt(&windows.Prompt());
  if (QString error; !windows.Devices().Start(&error)) {
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), error);
    return 1;
  }
  windows.MainWindow().show();
  if (const QString screenshot = qEnvironmentVariable("QUILLON_SCREENSHOT"); !screenshot.isEmpty()) {
    SaveScreenshotAndQuit(windows.MainWindow(), screenshot);
  }
  const int status = application.exec();
  application.SetPrompt(nullptr);  // the windows, and their prompt, go first
  return status;
}
