// SetShellState: which commands the main window offers in each state.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "model/device_configuration.h"
#include "shell/database_tree_view.h"
#include "shell/main_window.h"

namespace quillon {

// Records the state and the connection, then derives each command's availability from three flags:
// busy, shown (Clean or Modified) and connected. For example, Modified and connected enables Read,
// Write, Время и дата and Отключиться, and disables Подключиться, Диагностика, mn_UploadProgram
// and mn_ResetSettings. Busy disables every command that needs idle or shown.
void Tfrm_main::SetShellState(ShellState state, bool connected) {
  state_ = state;
  connected_ = connected;
  const bool busy = state == ShellState::Busy;
  const bool shown = state == ShellState::Clean || state == ShellState::Modified;
  const bool idle = !busy;
  const bool c = connected;

  bt_Connect->setEnabled(idle);
  bt_Connect->setChecked(c);
  bt_Read->setEnabled(shown && c);
  bt_Write->setEnabled(shown && c);

  mn_Connect->setEnabled(idle && !c);
  mn_Disconnect->setEnabled(idle && c);
  mn_Read->setEnabled(shown && c);
  mn_Write->setEnabled(shown && c);
  mn_DateTime->setEnabled(shown && c);
  mn_Log->setEnabled(idle && !c);
  mn_UploadProgram->setEnabled(idle && !c);
  mn_ResetSettings->setEnabled(idle && !c);

  for (QAction* item : {mn_New, mn_Open, mn_Exit}) item->setEnabled(idle);
  mn_Recent->setEnabled(idle && !mn_Recent->isEmpty());
  bt_New->setEnabled(idle);
  bt_Open->setEnabled(idle);
  // An untitled database can't be saved from the menu, but bt_Save stays enabled for it and leads
  // to SaveButtonClicked.
  mn_Save->setEnabled(state == ShellState::Modified && !untitled_);
  bt_Save->setEnabled(state == ShellState::Modified);
  mn_SaveAs->setEnabled(shown);

  pnl_meedle->setVisible(shown);
  Image1->setVisible(!shown);
  kt_treeview->setEnabled(shown);
  ApplyBusyCursor(busy);

  // While busy, the connect button keeps the hint it had.
  if (idle) {
    const QString hint = c ? mn_Disconnect->statusTip() : mn_Connect->statusTip();
    bt_Connect->setToolTip(hint);
    bt_Connect->setStatusTip(hint);
  }

  const DeviceConfiguration& configuration = Configuration();
  stPort->setText(configuration.IsUsb() ? QStringLiteral("USB") : QStringLiteral("COM%1").arg(comPort_));
  stDeviceType->setText(QString::fromStdString(configuration.Name));
  UpdateDevicePanel();
}

void Tfrm_main::ApplyBusyCursor(bool busy) {
  // The application's override cursor is a stack. The flag keeps at most one wait cursor pushed,
  // so repeated Busy states don't stack it and one restore undoes it.
  if (busy == busyCursorShown_) return;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  busyCursorShown_ = busy;
}

}  // namespace quillon
