// The read and write runs of the transfer window and what they show in its grid and status bar.
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <exception>

#include "model/user_prompt.h"
#include "shell/frm_read.h"

namespace quillon {

void Tfrm_read::ReadClicked() {
  SetUiState(usBusy);
  for (int r = 0; r < grd->rowCount(); ++r) grd->setItem(r, 2, new QTableWidgetItem());
  const int entries = static_cast<int>(transferList.size());
  int read = 0;
  try {
    if (drivers_.read) read = drivers_.read(*session_, transferList, ReadResults, cb_isLoadMsg->isChecked());
  } catch (const std::exception& error) {
    CurrentPrompt().ShowError(error.what());
    read = 0;
  }
  SetUiState(read == 0 ? usReady : read == entries ? usReadDone : usPartial);
}

void Tfrm_read::WriteClicked() {
  SetUiState(usBusy);
  for (int r = 0; r < grd->rowCount(); ++r) grd->setItem(r, 2, new QTableWidgetItem());
  const int entries = static_cast<int>(transferList.size());
  int written = 0;
  try {
    if (drivers_.write) written = drivers_.write(*session_, transferList, cb_isLoadMsg->isChecked());
  } catch (const std::exception& error) {
    CurrentPrompt().ShowError(error.what());
    written = 0;
  }
  SetUiState(written == entries ? usWriteDone : usReady);
}

void Tfrm_read::ReadyClicked() {
  if (TransferMode == tmRead && drivers_.apply) drivers_.apply(transferList, ReadResults);
  done(QDialog::Accepted);
}

void Tfrm_read::SetStatusText(int panel, const std::string& text) {
  if (panel >= 0 && panel < 3) sb1Panels[panel]->setText(QString::fromStdString(text));
}

void Tfrm_read::SelectEntry(int index) {
  if (index >= 0 && index < grd->rowCount()) grd->selectRow(index);
}

void Tfrm_read::SetEntryStatus(int index, const std::string& text) {
  if (index >= 0 && index < grd->rowCount()) grd->setItem(index, 2, new QTableWidgetItem(QString::fromStdString(text)));
}

}  // namespace quillon
