/*
 * Shows and sets the device's clock. While the dialog is visible, a one-second timer asks
 * readClock and copies the answer into each picker the user has not edited. An edit stops that
 * field from following and enables OK, and "По компьютеру" makes both fields follow pcClock
 * instead. OK and Cancel stop the timer, show a wait cursor and call done. done passes the picked
 * date and time to setClock only on Accepted, or holds the result while a tick still waits for the
 * device. showEvent resets every flag, so each showing starts over.
 */
#include "shell/frm_clock.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "editors/tab_order.h"

namespace quillon {

namespace {

constexpr int kClassicWidth = 300;
constexpr int kClassicHeight = 140;
constexpr int kPickerWidth = 130;
constexpr int kButtonWidth = 80;
constexpr int kWideButtonWidth = 110;

}  // namespace

Tfrm_clock::Tfrm_clock(QWidget* parent) : QDialog(parent) {
  KeepTabsInReadingOrder(this);
  setObjectName(QStringLiteral("frm_clock"));
  setWindowTitle(QStringLiteral("Время и дата"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* group = new QGroupBox(this);
  lb_01 = new QLabel(QStringLiteral("Текущая дата "), group);
  lb_01->setObjectName(QStringLiteral("lb_01"));
  dtDate = new QDateEdit(group);
  dtDate->setObjectName(QStringLiteral("dtDate"));
  dtDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dtDate->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
  lb_02 = new QLabel(QStringLiteral("Текущее время "), group);
  lb_02->setObjectName(QStringLiteral("lb_02"));
  dtTime = new QTimeEdit(group);
  dtTime->setObjectName(QStringLiteral("dtTime"));
  dtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  for (QWidget* picker : {static_cast<QWidget*>(dtDate), static_cast<QWidget*>(dtTime)}) {
    picker->setMinimumWidth(kPickerWidth);
  }
  auto* fields = new QGridLayout(group);
  fields->addWidget(lb_01, 0, 0);
  fields->addWidget(dtDate, 0, 1);
  fields->addWidget(lb_02, 1, 0);
  fields->addWidget(dtTime, 1, 1);
  fields->setColumnStretch(0, 1);

  btn_PC = new QPushButton(QStringLiteral("По компьютеру"), this);
  btn_PC->setObjectName(QStringLiteral("btn_PC"));
  btn_PC->setMinimumWidth(kWideButtonWidth);
  btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
  btn_Cancel = new QPushButton(QStringLiteral("Отмена"), this);
  btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
  for (QPushButton* button : {btn_Ok, btn_Cancel}) button->setMinimumWidth(kButtonWidth);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btn_PC);
  buttons->addStretch(1);
  buttons->addWidget(btn_Ok);
  buttons->addWidget(btn_Cancel);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 8);
  column->addWidget(group);
  column->addLayout(buttons);
  // The classic 300 x 140 is the least; a larger font makes the box as large as its texts need.
  setFixedSize(sizeHint().expandedTo(QSize(kClassicWidth, kClassicHeight)));
  // Enter cancels by default rather than writing the clock; OK and "По компьютеру" are kept from
  // becoming the Enter target on focus.
  btn_Cancel->setDefault(true);
  btn_Ok->setAutoDefault(false);
  btn_PC->setAutoDefault(false);
  tmr_Clock = new QTimer(this);
  tmr_Clock->setObjectName(QStringLiteral("tmr_Clock"));
  tmr_Clock->setInterval(1000);

  connect(tmr_Clock, &QTimer::timeout, this, &Tfrm_clock::Tick);
  // updating_ tells the program's own setDate apart from an edit by the user; without it every
  // tick would stop the date from following.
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

// hourglass_ keeps a single override cursor pushed however often this is called, matching the
// single restore in done.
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
  // An invalid value leaves its picker alone: Tick passes QDate() or QTime() for a field the user
  // has taken over.
  if (date.isValid()) dtDate->setDate(date);
  if (time.isValid()) dtTime->setTime(time);
  updating_ = false;
}

void Tfrm_clock::Tick() {
  // A nested tick during a device read, or a tick with neither field following, does nothing and
  // asks the device nothing.
  if (ticking_ || (!followDate_ && !followTime_)) return;
  ticking_ = true;
  const std::optional<QDateTime> device = readClock ? readClock() : std::nullopt;
  ticking_ = false;
  if (pendingResult_) {
    // OK or Cancel was pressed while the device was asked: close now that the exchange is over.
    done(*pendingResult_);
    return;
  }
  // With no answer and no computer source, the pickers keep their values and stay disabled. After
  // the user edits only the time, an answer still updates the date while the time picker keeps the
  // edit.
  if (device || usePc_) {
    const QDateTime shown = usePc_ ? pcClock() : *device;
    dtDate->setEnabled(true);
    dtTime->setEnabled(true);
    ShowDateTime(followDate_ ? shown.date() : QDate(), followTime_ ? shown.time() : QTime());
  }
}

void Tfrm_clock::PcClicked() {
  // Both fields follow again, now from the computer; OK is enabled because the computer time is
  // itself a choice to apply.
  usePc_ = followDate_ = followTime_ = true;
  const QDateTime now = pcClock();
  ShowDateTime(now.date(), now.time());
  btn_Ok->setEnabled(true);
}

void Tfrm_clock::done(int result) {
  tmr_Clock->stop();
  // Called from a button while Tick waits in readClock: keep the result and return; Tick calls
  // done again once the read is over.
  if (ticking_) {
    pendingResult_ = result;
    return;
  }
  pendingResult_.reset();
  // Escape or the close box arrives here as Rejected, which also cancels an apply_ set earlier, so
  // only Accepted writes the clock.
  if (result != QDialog::Accepted) apply_ = false;
  if (apply_ && setClock) setClock(QDateTime(dtDate->date(), dtTime->time()));
  apply_ = false;
  if (hourglass_) QApplication::restoreOverrideCursor();
  hourglass_ = false;
  QDialog::done(result);
}

}  // namespace quillon
