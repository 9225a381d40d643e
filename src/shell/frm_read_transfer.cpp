// The read and write runs of the transfer window and what they show in its grid and status bar.
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <stdexcept>

#include "model/user_prompt.h"
#include "shell/frm_read.h"

namespace quillon {

// Clears column 2 of every grid row, runs the read, then sets the state from the count: 0 read
// gives usReady, all entries give usReadDone, anything between gives usPartial. For example, 3 of
// 5 entries read gives usPartial. A thrown error is shown and counts as nothing read.
void Tfrm_read::ReadClicked() {
  SetUiState(usBusy);
  // With offset 0, entry i is shown on grid row i.
  rowOffset_ = 0;
  for (int r = 0; r < grd->rowCount(); ++r) grd->setItem(r, 2, new QTableWidgetItem());
  const int entries = static_cast<int>(transfer_.transferList.size());
  transfer_.loadFiles = cb_isLoadMsg->isChecked();
  transfer_.verify = cb_verify->isChecked();
  int read = 0;
  try {
    read = transfer_.ReadSettings();
  } catch (const std::exception& error) {
    session_->Prompt().ShowError(error.what());
    read = 0;
  }
  SetUiState(read == 0 ? usReady : read == entries ? usReadDone : usPartial);
}

void Tfrm_read::WriteClicked() {
  SetUiState(usBusy);
  for (int r = 0; r < grd->rowCount(); ++r) grd->setItem(r, 2, new QTableWidgetItem());
  const int entries = static_cast<int>(transfer_.transferList.size());
  transfer_.loadFiles = cb_isLoadMsg->isChecked();
  transfer_.verify = cb_verify->isChecked();
  int written = 0;
  try {
    if (!deviceInfo) throw std::logic_error("no device-information table");
    rowOffset_ = 0;
    // A before-write step that returns false ends the run with nothing written.
    if (beforeWrite.run && !beforeWrite.run()) {
      SetUiState(usReady);
      return;
    }
    // Writing entries start stepRows_ rows down, below the before-write rows: with stepRows_ 2,
    // entry 0 is shown on row 2.
    rowOffset_ = stepRows_;
    written = transfer_.WriteSettings(*deviceInfo, onDeviceInfo);
  } catch (const std::exception& error) {
    session_->Prompt().ShowError(error.what());
    written = 0;
  }
  // Only a complete write gives usWriteDone; a partial write leaves the window ready.
  SetUiState(written == entries ? usWriteDone : usReady);
}

void Tfrm_read::ReadyClicked() {
  // Read values reach the database only when Ready is pressed after a read.
  if (TransferMode == tmRead) transfer_.ApplyReadValues();
  done(QDialog::Accepted);
}

void Tfrm_read::SetStatusText(int panel, const std::string& text) {
  // Only panels 0 to 2 exist; any other index is ignored.
  if (panel >= 0 && panel < 3) sb1Panels[panel]->setText(QString::fromStdString(text));
}

void Tfrm_read::SelectEntry(int index) {
  // Negative indexes and rows past the grid's end are ignored.
  const int row = index + rowOffset_;
  if (index >= 0 && row < grd->rowCount()) grd->selectRow(row);
}

void Tfrm_read::SetEntryStatus(int index, const std::string& text) {
  const int row = index + rowOffset_;
  if (index >= 0 && row < grd->rowCount()) grd->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(text)));
}

}  // namespace quillon
