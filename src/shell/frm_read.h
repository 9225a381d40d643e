#pragma once
// Tfrm_read: the one modal window of every device job — reading and writing settings, firmware
// upload, full reset and the diagnostics log — and the owner of the console session, so that the main
// window's Connect and Disconnect work through it while it is hidden. Each job has its own panel; the
// window shows the one its mode asks for and closes when that panel is finished.

#include <QDialog>
#include <QString>
#include <memory>
#include <string>

#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"
#include "devicelink/settings_drivers.h"
#include "devicelink/transfer_report.h"
#include "shell/transfer_window_setup.h"

namespace quillon {

class DiagnosticsPanel;
class FirmwarePanel;
class SettingsTransferPanel;

class Tfrm_read : public QDialog, public TransferModes, public TransferWindowSetup, public TransferReport {
  Q_OBJECT

 public:
  Tfrm_read(SerialPort& port, EventPump& pump, DevicePorts& ports, QWidget* parent = nullptr);
  ~Tfrm_read() override;

  ConsoleSession& Session() { return *session_; }
  DevicePorts& Ports() { return ports_; }
  // The read and write runs; transferList is filled by the main window before ShowRead and ShowWrite.
  SettingsTransfer& Transfer() { return transfer_; }
  // Status panel 0 names the link: "USB", or "COM" and this number.
  void SetComPortNumber(int number) { comPortNumber_ = number; }

  // Entry points of the main window; each shows the window modally and returns its result.
  int ShowRead();
  int ShowWrite();
  int ShowFirmwareUpload();
  int ShowFullReset();
  int ShowDiagnostics();

  // The mode the window shows itself in; the Show* entry points set it.
  int TransferMode() const { return transferMode_; }
  void SetTransferMode(int mode);
  // The state of the read and write panel's buttons.
  int UiState() const;
  void SetUiState(int state);
  // "загружать файлы сообщений" of the read and write panel.
  bool LoadFiles() const;
  void SetLoadFiles(bool load);

  // TransferReport: the runs report to the read and write panel, the file transfers to the firmware panel.
  void SetStatusText(int panel, const std::string& text) override;
  void SelectEntry(int index) override;
  void SetEntryStatus(int index, const std::string& text) override;
  void SetProgramText(const std::string& text) override;
  void SetProgramProgress(int percent) override;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowOnly(QWidget* panel);
  bool JobRunning() const;

  DevicePorts& ports_;
  std::unique_ptr<ConsoleSession> session_;
  SettingsTransfer transfer_;
  int comPortNumber_ = 1;
  int transferMode_ = tmRead;
  std::string firmwarePath_;

  SettingsTransferPanel* transferPanel_;
  FirmwarePanel* firmwarePanel_;
  DiagnosticsPanel* diagnosticsPanel_;
};

}  // namespace quillon
