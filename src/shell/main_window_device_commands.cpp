// The device commands of the main window and its device panel. The device session and the transfers
// themselves live in the device link; these slots prepare and dispatch.
#include <QLabel>

#include "shell/main_window.h"

namespace quillon {

void Tfrm_main::Connect() {}

void Tfrm_main::Disconnect() {}

void Tfrm_main::Read() {}

void Tfrm_main::Write() {}

void Tfrm_main::DateTime() {}

void Tfrm_main::Log() {}

void Tfrm_main::ResetSettings() {}

void Tfrm_main::UploadProgram() {}

void Tfrm_main::UpdateDevicePanel() {
  const bool connected = connected_;
  for (QLabel* label : {lbl_nType, lbl_vType, lbl_nSoftVer, lbl_vSoftVer, lbl_nFreeSpace, lbl_vFreeSpace}) {
    label->setVisible(connected);
  }
  lbl_nDisc->setVisible(!connected);
  if (connected) lbl_vType->setText(ConfigurationName());
}

}  // namespace quillon
