#pragma once
// The transfer window's diagnostics panel: the device's log in a grid, its filter by line and for
// system messages, and the log saved to a text file.

#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"
#include "devicelink/diagnostics_log.h"
#include "shell/transfer_window_setup.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTableWidget;

namespace quillon {

class DiagnosticsPanel : public QWidget, public LogView {
  Q_OBJECT

 public:
  DiagnosticsPanel(ConsoleSession& session, DevicePorts& ports, const TransferWindowSetup& setup, QWidget* parent);
  ~DiagnosticsPanel() override;

  // Readies the buttons and a filter box for each of the device's lines.
  void Prepare(int lineCount);
  bool Running() const { return log_->Running(); }
  // As "Закрыть": stops a running session, else closes the window.
  void CloseClicked();

  // Writes every data row of the log grid to path in the saved-log format; false when it cannot.
  bool SaveLog(const QString& path);

  // LogView
  void AddLogLine(std::string_view deviceText) override;
  void SetPauseEnabled(bool enabled) override;
  void SetBusyCursor(bool busy) override;

 signals:
  // The window closes with this result.
  void finished(int result);

 private:
  void SetPortBoxCount(int count);
  void StartClicked();
  void ClearClicked();
  void SaveClicked();

  ConsoleSession& session_;
  const TransferWindowSetup& setup_;
  std::unique_ptr<DiagnosticsLog> log_;

  QTableWidget* grd_Log;
  QPushButton* bt_LogStart;
  QPushButton* bt_LogPause;
  QPushButton* bt_LogClear;
  QPushButton* bt_LogSave;
  QPushButton* bt_LogClose;
  QGroupBox* gb_Filter;
  QCheckBox* ch_SysMsgs;
  std::vector<QCheckBox*> portBoxes_;
};

}  // namespace quillon
