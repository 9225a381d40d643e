#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QStatusTipEvent>

#include "shell/about_dialog.h"
#include "shell/dialog_boxes.h"
#include "shell/pictures.h"

namespace quillon {

Tfrm_main::Tfrm_main(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frm_main"));
  setWindowTitle(QStringLiteral("Quillon"));
  setWindowIcon(pictures::ApplicationIcon());
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

  BuildToolBar();
  BuildMenu();
  BuildClientArea();
  BuildStatusBar();

  // Not resizable: the client area below the menu is 800 x 562.
  setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);

  SetShellState(ShellState::NoDatabase, false);
}

Tfrm_main::~Tfrm_main() { ApplyBusyCursor(false); }

bool Tfrm_main::event(QEvent* event) {
  // Hints go to the first status panel; the other two panels stay as they are.
  if (event->type() == QEvent::StatusTip) {
    stHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void Tfrm_main::ConnectButtonClicked() {
  if (connected_) {
    Disconnect();
  } else {
    Connect();
  }
}

void Tfrm_main::SaveButtonClicked() {
  if (untitled_) {
    SaveAs();
  } else {
    Save();
  }
}

void Tfrm_main::About() {
  if (dialogs_) dialogs_->frm_about->exec();
}

QString Tfrm_main::ConfigurationName() const { return QStringLiteral("RM723USB/726USB"); }

bool Tfrm_main::ConfigurationIsUsb() const { return true; }

}  // namespace quillon
