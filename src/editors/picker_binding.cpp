#include "editors/picker_binding.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>

#include "editors/qt_text.h"
#include "model/kt_record.h"

namespace quillon {

namespace {

// Days without a year are shown in a leap year: every day of every month can be picked.
constexpr int kPickerYear = 2000;

// A plain click selects the whole section under the pointer, so that typed digits replace the hours,
// minutes, day or month there instead of being inserted beside the old ones (and refused).
class SectionOnClick : public QObject {
 public:
  explicit SectionOnClick(QDateTimeEdit* picker) : QObject(picker), picker_(picker) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      pressedAt_ = mouse->position().toPoint();
    } else if ((mouse->position().toPoint() - pressedAt_).manhattanLength() < 3) {
      // The press has put the cursor into the section; a drag keeps the selection it made.
      picker_->setSelectedSection(picker_->currentSection());
    }
    return false;
  }

 private:
  QDateTimeEdit* picker_;
  QPoint pressedAt_;
};

}  // namespace

void SetUpPicker(QDateTimeEdit* picker, PickerKind kind) {
  picker->setCalendarPopup(false);
  picker->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  picker->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  if (kind == PickerKind::Time) {
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
  } else {
    picker->setDateRange(QDate(kPickerYear, 1, 1), QDate(kPickerYear, 12, 31));
    picker->setDisplayFormat(QStringLiteral("dd.MM"));
  }
  if (auto* edit = picker->findChild<QLineEdit*>(); edit && !picker->property("quillonSectionOnClick").toBool()) {
    picker->setProperty("quillonSectionOnClick", true);
    edit->installEventFilter(new SectionOnClick(picker));
  }
}

PickerBinding::PickerBinding(QDateTimeEdit* picker, PickerKind kind) : FieldBinding(picker), kind_(kind) {
  // editingFinished comes after the picker took over what was typed into it.
  connect(picker, &QDateTimeEdit::editingFinished, this, [this] { Store(); });
}

QDateTimeEdit* PickerBinding::Picker() const {
  return static_cast<QDateTimeEdit*>(control_.data());
}

void PickerBinding::Refresh() {
  QDateTimeEdit* picker = Picker();
  if (!record_ || !picker) return;
  const QString shown = ToQt(record_->GetDisplayText());
  if (kind_ == PickerKind::Time) {
    picker->setTime(QTime::fromString(shown, QStringLiteral("HH:mm")));
  } else {
    picker->setDate(QDate::fromString(shown + QStringLiteral(".%1").arg(kPickerYear), QStringLiteral("dd.MM.yyyy")));
  }
}

QString PickerBinding::StoredText(const QDateTimeEdit& picker, PickerKind kind) {
  return kind == PickerKind::Time ? picker.time().toString(QStringLiteral("HHmm"))
                                  : picker.date().toString(QStringLiteral("ddMM"));
}

bool PickerBinding::Store() {
  QDateTimeEdit* picker = Picker();
  if (!record_ || !picker) return true;
  const bool accepted = record_->SetText(FromQt(StoredText(*picker, kind_)));
  Refresh();
  if (!accepted) ReturnFocus();
  emit Stored(accepted);
  return accepted;
}

}  // namespace quillon
