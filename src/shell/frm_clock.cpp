#include "shell/frm_clock.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

namespace quillon {

Tfrm_clock::Tfrm_clock(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_clock"));
  setWindowTitle(QStringLiteral("Время и дата"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(300, 140);
  auto* group = new QGroupBox(this);
  group->setGeometry(8, 4, 284, 88);
  lb_01 = new QLabel(QStringLiteral("Текущая дата "), group);
  lb_01->setObjectName(QStringLiteral("lb_01"));
  lb_01->setGeometry(12, 18, 120, 21);
  dtDate = new QDateEdit(group);
  dtDate->setObjectName(QStringLiteral("dtDate"));
  dtDate->setGeometry(140, 16, 130, 24);
  dtDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dtDate->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
  lb_02 = new QLabel(QStringLiteral("Текущее время "), group);
  lb_02->setObjectName(QStringLiteral("lb_02"));
  lb_02->setGeometry(12, 52, 120, 21);
  dtTime = new QTimeEdit(group);
  dtTime->setObjectName(QStringLiteral("dtTime"));
  dtTime->setGeometry(140, 50, 130, 24);
  dtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  btn_PC = new QPushButton(QStringLiteral("По компьютеру"), this);
  btn_PC->setObjectName(QStringLiteral("btn_PC"));
  btn_PC->setGeometry(8, 104, 110, 25);
  btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
  btn_Ok->setGeometry(126, 104, 80, 25);
  btn_Cancel = new QPushButton(QStringLiteral("Отмена"), this);
  btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
  btn_Cancel->setGeometry(212, 104, 80, 25);
  btn_Cancel->setDefault(true);
  btn_Ok->setAutoDefault(false);
  btn_PC->setAutoDefault(false);
  tmr_Clock = new QTimer(this);
  tmr_Clock->setObjectName(QStringLiteral("tmr_Clock"));
  tmr_Clock->setInterval(1000);

  connect(tmr_Clock, &QTimer::timeout, this, &Tfrm_clock::Tick);
  connect(dtDate, &QDateEdit::dateChanged, this, [this] {
    if (updating_) return;
    followDate_ = false;
    btn_Ok->setEnabled(true);
  });
  connect(dtTime, &QTimeEdit::timeChanged, this, [this] {
    if (updating_) return;
    followTime_ = false;
    btn_Ok->setEnabled(true);
  });
  connect(btn_PC, &QPushButton::clicked, this, &Tfrm_clock::PcClicked);
  connect(btn_Ok, &QPushButton::clicked, this, [this] {
    tmr_Clock->stop();
    apply_ = true;
    ShowHourglass();
    done(QDialog::Accepted);
  });
  connect(btn_Cancel, &QPushButton::clicked, this, [this] {
    tmr_Clock->stop();
    apply_ = false;
    ShowHourglass();
    done(QDialog::Rejected);
  });
}

void Tfrm_clock::ShowHourglass() {
  if (!hourglass_) QApplication::setOverrideCursor(Qt::WaitCursor);
  hourglass_ = true;
}

void Tfrm_clock::showEvent(QShowEvent* event) {
  followTime_ = followDate_ = true;
  usePc_ = apply_ = false;
  pendingResult_.reset();
  const QDateTime now = pcClock();
  ShowDateTime(now.date(), now.time());
  dtDate->setEnabled(false);
  dtTime->setEnabled(false);
  btn_Ok->setEnabled(false);
  tmr_Clock->start();
  QDialog::showEvent(event);
  btn_Cancel->setFocus();
}

void Tfrm_clock::ShowDateTime(const QDate& date, const QTime& time) {
  updating_ = true;
  if (date.isValid()) dtDate->setDate(date);
  if (time.isValid()) dtTime->setTime(time);
  updating_ = false;
}

void Tfrm_clock::Tick() {
  if (ticking_ || (!followDate_ && !followTime_)) return;
  ticking_ = true;
  const std::optional<QDateTime> device = readClock ? readClock() : std::nullopt;
  ticking_ = false;
  if (pendingResult_) {
    // OK or Cancel was pressed while the device was asked: close now that the exchange is over.
    done(*pendingResult_);
    return;
  }
  if (device || usePc_) {
    const QDateTime shown = usePc_ ? pcClock() : *device;
    dtDate->setEnabled(true);
    dtTime->setEnabled(true);
    ShowDateTime(followDate_ ? shown.date() : QDate(), followTime_ ? shown.time() : QTime());
  }
}

void Tfrm_clock::PcClicked() {
  usePc_ = followDate_ = followTime_ = true;
  const QDateTime now = pcClock();
  ShowDateTime(now.date(), now.time());
  btn_Ok->setEnabled(true);
}

void Tfrm_clock::done(int result) {
  tmr_Clock->stop();
  if (ticking_) {
    pendingResult_ = result;
    return;
  }
  pendingResult_.reset();
  if (result != QDialog::Accepted) apply_ = false;
  if (apply_ && setClock) setClock(QDateTime(dtDate->date(), dtTime->time()));
  apply_ = false;
  if (hourglass_) QApplication::restoreOverrideCursor();
  hourglass_ = false;
  QDialog::done(result);
}

}  // namespace quillon
