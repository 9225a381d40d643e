#pragma once
// Tfrm_clock: shows the device's clock, following it every second, and sets it to the date and time
// the user picks or to the computer's clock. The device keeps two digits of the year, so the date
// picker ends on 31 December 2099.

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTimer;

namespace quillon {

class Tfrm_clock : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_clock(QWidget* parent = nullptr);

  // The device link's clock operations; nothing means the device did not answer.
  std::function<std::optional<QDateTime>()> readClock;
  std::function<bool(const QDateTime&)> setClock;
  // The computer's clock (tests replace it).
  std::function<QDateTime()> pcClock = [] { return QDateTime::currentDateTime(); };

  QLabel* lb_01;
  QDateEdit* dtDate;
  QLabel* lb_02;
  QTimeEdit* dtTime;
  QPushButton* btn_Cancel;
  QPushButton* btn_Ok;
  QPushButton* btn_PC;
  QTimer* tmr_Clock;

  bool FollowTime() const { return followTime_; }
  bool FollowDate() const { return followDate_; }

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Tick();
  void ShowDateTime(const QDate& date, const QTime& time);
  void PcClicked();
  void ShowHourglass();

  bool followTime_ = true;
  bool followDate_ = true;
  bool usePc_ = false;
  bool apply_ = false;
  bool updating_ = false;  // the program, not the user, is changing the pickers
  bool ticking_ = false;   // a tick is waiting for the device
  bool hourglass_ = false;
  std::optional<int> pendingResult_;
};

}  // namespace quillon
