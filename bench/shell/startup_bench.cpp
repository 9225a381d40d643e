// Start-up to the first shown main window: application object, every window, the working folder, the
// untitled database assembled and shown in the tree. Prints one line; the target is under 300 ms.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/application_windows.h"
#include "shell/quillon_application.h"

namespace {

// Creates every window and waits until the main window is on screen with its database shown.
void StartOnce(const QString& temporaryRoot) {
  quillon::ShellEnvironment environment;
  environment.temporaryRoot = temporaryRoot.toStdString();
  environment.currentDirectory = temporaryRoot.toStdString();
  quillon::ApplicationWindows windows(environment);
  quillon::Tfrm_main& window = windows.MainWindow();
  window.show();
  const bool shown = QTest::qWaitFor([&] { return window.State() == quillon::ShellState::Clean; }, 5000) &&
                     QTest::qWaitForWindowExposed(&window);
  if (!shown) std::fprintf(stderr, "the main window did not come up\n");
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir home;
  setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
  quillon::QuillonApplication application(argc, argv);
  StartOnce(home.path());
  const double first = clock.nsecsElapsed() / 1e6;

  std::vector<double> again;
  for (int i = 0; i < 5; ++i) {
    clock.restart();
    StartOnce(home.path());
    again.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::sort(again.begin(), again.end());
  std::printf("shell start-up to the shown main window: first %.1f ms, again median %.1f ms (target < 300 ms)\n", first,
              again[again.size() / 2]);
  return first < 300.0 ? 0 : 1;
}
