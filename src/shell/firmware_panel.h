#pragma once
// The transfer window's boot-loader panel: firmware upload and full reset. It shows the job's
// instruction, its progress and "Далее"/"Отмена", and starts the job a moment after it is shown, so
// that the window is up before the job waits for the user.

#include <QWidget>
#include <memory>
#include <string>

#include "devicelink/boot_loader_job.h"
#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quillon {

class FirmwarePanel : public QWidget, public BootLoaderPanel {
  Q_OBJECT

 public:
  FirmwarePanel(ConsoleSession& session, DevicePorts& ports, QWidget* parent);
  ~FirmwarePanel() override;

  // Readies the panel and starts the job shortly: the upload of firmwarePath, or the full reset.
  void Begin(bool fullReset, std::string firmwarePath);
  // While the job is about to start or runs, the window stays; Escape presses an enabled "Отмена".
  bool Starting() const;
  bool Running() const { return running_; }
  void CancelIfPossible();

  // BootLoaderPanel
  void SetInstruction(const std::string& text) override;
  void ShowProgress(int percent) override;
  void SetNextEnabled(bool enabled) override;
  void SetCancelEnabled(bool enabled) override;

 signals:
  // The job ended: the window closes with this result.
  void finished(int result);
  // A longer text or the progress bar needs the panel's size fitted again.
  void refitWanted();

 private:
  void TimerFired();
  void FitText();

  ConsoleSession& session_;
  std::unique_ptr<BootLoaderJob> job_;
  bool fullReset_ = false;
  std::string firmwarePath_;
  bool running_ = false;

  QLabel* st_ULProgram;
  QProgressBar* pb_ULProgram;
  QPushButton* bt_ULProgramNext;
  QPushButton* bt_ULProgramCancel;
  QTimer* tmr_ULProgram;
};

}  // namespace quillon
