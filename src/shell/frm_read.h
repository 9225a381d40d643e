#pragma once
// Tfrm_read: the one modal window of every device job — reading and writing settings, firmware
// upload, full reset and the diagnostics log — and the owner of the console session, so that the main
// window's Connect and Disconnect work through it while it is hidden.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devicelink/boot_loader_job.h"
#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"
#include "devicelink/diagnostics_log.h"
#include "devicelink/settings_drivers.h"
#include "devicelink/transfer_report.h"
#include "model/device_configuration.h"
#include "model/kt_type.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;

namespace quillon {

class Tfrm_read : public QDialog, public TransferReport, public BootLoaderPanel, public LogView {
  Q_OBJECT

 public:
  enum TransferModeValue { tmRead = 0, tmWrite = 1, tmFirmware = 2, tmDiagnostics = 3, tmFullReset = 4 };
  enum UiStateValue { usIdle = 0, usReady = 1, usBusy = 2, usPartial = 3, usReadDone = 4, usWriteDone = 5 };

  Tfrm_read(SerialPort& port, EventPump& pump, DevicePorts& ports, QWidget* parent = nullptr);
  ~Tfrm_read() override;

  ConsoleSession& Session() { return *session_; }
  DevicePorts& Ports() { return ports_; }
  // The read and write runs; transferList is filled by the main window before ShowRead and ShowWrite.
  SettingsTransfer& Transfer() { return transfer_; }
  // The device-information table the write run reads again, and what runs after it was read.
  KT_TABLE* deviceInfo = nullptr;
  std::function<void()> onDeviceInfo;
  // A step run when "Старт записи" is pressed, before the write (the backup of the device): the rows it
  // shows above the write's own rows, and the step itself, whose entries are those rows; false from run
  // stops the write. Unset, the write starts at once.
  struct WriteStep {
    std::function<std::vector<std::string>()> rows;
    std::function<bool()> run;
  };
  WriteStep beforeWrite;
  // The configuration of the database the jobs run for: the firmware file pattern, the line count.
  DeviceConfiguration configuration = DefaultConfiguration();
  // Status panel 0 names the link: "USB", or "COM" and this number.
  void SetComPortNumber(int number) { comPortNumber_ = number; }

  // Entry points of the main window; each shows the window modally and returns its result.
  int ShowRead();
  int ShowWrite();
  int ShowFirmwareUpload();
  int ShowFullReset();
  int ShowDiagnostics();
  void SetUiState(int state);

  int TransferMode = tmRead;
  int UiState = usIdle;
  std::string FirmwarePath;

  // Dialogs the tests answer in place of the user: the firmware file, the log file and the warnings
  // with Yes and No. Empty strings and false mean the user declined.
  std::function<QString(const QString& title, const QString& filter)> chooseOpenFile;
  std::function<QString(const QString& title, const QString& filter)> chooseSaveFile;
  std::function<bool(const QString& text)> askYesNo;

  // pn_Read
  QWidget* pn_Read;
  QTableWidget* grd;
  QPushButton* bt_Read;
  QPushButton* bt_Write;
  QPushButton* bt_Stop;
  QPushButton* bt_Close;
  QPushButton* bt_Ready;
  QCheckBox* cb_isLoadMsg;
  QCheckBox* cb_verify;  // verified mode (read twice, read back after writing)
  QStatusBar* sb1;
  QLabel* sb1Panels[3];
  // pn_ULProgram
  QWidget* pn_ULProgram;
  QLabel* st_ULProgram;
  QProgressBar* pb_ULProgram;
  QPushButton* bt_ULProgramNext;
  QPushButton* bt_ULProgramCancel;
  QTimer* tmr_ULProgram;
  // pn_Log
  QWidget* pn_Log;
  QTableWidget* grd_Log;
  QPushButton* bt_LogStart;
  QPushButton* bt_LogPause;
  QPushButton* bt_LogClear;
  QPushButton* bt_LogSave;
  QPushButton* bt_LogClose;
  QGroupBox* gb_Filter;
  QCheckBox* ch_SysMsgs;
  std::vector<QCheckBox*> PortBoxes;

  // TransferReport
  void SetStatusText(int panel, const std::string& text) override;
  void SelectEntry(int index) override;
  void SetEntryStatus(int index, const std::string& text) override;
  void SetProgramText(const std::string& text) override;
  void SetProgramProgress(int percent) override;
  // BootLoaderPanel
  void SetInstruction(const std::string& text) override;
  void ShowProgress(int percent) override;
  void SetNextEnabled(bool enabled) override;
  void SetCancelEnabled(bool enabled) override;
  // LogView
  void AddLogLine(std::string_view deviceText) override;
  void SetPauseEnabled(bool enabled) override;
  void SetBusyCursor(bool busy) override;

  // Writes every data row of the log grid to path in the saved-log format; false when it cannot.
  bool SaveLog(const QString& path);

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildReadPanel();
  void BuildProgramPanel();
  void BuildLogPanel();
  void ShowOnly(QWidget* panel);
  void FitProgramText();
  void PrepareTransferPanel();
  void SetPortBoxCount(int count);
  bool JobRunning() const;

  void ReadClicked();
  void WriteClicked();
  void ReadyClicked();
  void ProgramTimerFired();
  void LogStartClicked();
  void LogCloseClicked();
  void LogClearClicked();
  void LogSaveClicked();

  DevicePorts& ports_;
  std::unique_ptr<ConsoleSession> session_;
  std::unique_ptr<BootLoaderJob> bootLoader_;
  std::unique_ptr<DiagnosticsLog> diagnostics_;
  SettingsTransfer transfer_;
  int comPortNumber_ = 1;
  int rowOffset_ = 0;  // the grid row of entry 0 of the run that reports now
  int stepRows_ = 0;
  bool bootLoaderRunning_ = false;
};

}  // namespace quillon
