#pragma once
// The transfer window's read and write panel: the list of tables with their status, the buttons that
// start, stop and finish a run, and the status bar the runs report to.

#include <QWidget>
#include <string>

#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"
#include "devicelink/settings_drivers.h"
#include "shell/transfer_window_setup.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace quillon {

class SettingsTransferPanel : public QWidget, public TransferModes {
  Q_OBJECT

 public:
  SettingsTransferPanel(ConsoleSession& session, SettingsTransfer& transfer, DevicePorts& ports,
                        const TransferWindowSetup& setup, QWidget* parent);

  // Whether the runs read (else write); the buttons follow it.
  void SetReadMode(bool readMode) { readMode_ = readMode; }
  // Fills the grid from the transfer list (after the rows of the step before a write) and readies the
  // buttons; panel 0 of the status bar names the link.
  void Prepare(int comPortNumber);
  void SetUiState(int state);
  int UiState() const { return uiState_; }
  // "загружать файлы сообщений"
  bool LoadFiles() const;
  void SetLoadFiles(bool load);

  // What the runs report.
  void SetStatusText(int panel, const std::string& text);
  void SelectEntry(int index);
  void SetEntryStatus(int index, const std::string& text);

 signals:
  // "Закрыть" or "Готово": the window closes with this result.
  void finished(int result);

 private:
  void ReadClicked();
  void WriteClicked();
  void ReadyClicked();
  void ClearStatuses();

  ConsoleSession& session_;
  SettingsTransfer& transfer_;
  DevicePorts& ports_;
  const TransferWindowSetup& setup_;
  bool readMode_ = true;
  int uiState_ = usIdle;
  int rowOffset_ = 0;  // the grid row of entry 0 of the run that reports now
  int stepRows_ = 0;

  QTableWidget* grd;
  QPushButton* bt_Read;
  QPushButton* bt_Write;
  QPushButton* bt_Stop;
  QPushButton* bt_Close;
  QPushButton* bt_Ready;
  QCheckBox* cb_isLoadMsg;
  QCheckBox* cb_verify;  // verified mode (read twice, read back after writing)
  QLabel* sb1Panels[3];
};

}  // namespace quillon
