#pragma once
// The field binding of an up-down time or date picker: it shows a time record (hh:mm) or a day of the
// year (dd.mm, shown in the year 2000 so that 29 February exists), and stores itself with SetText in
// the record's own digits (hhmm, ddmm) when the user leaves it.

#include "editors/field_binding.h"

class QDateTimeEdit;

namespace quillon {

enum class PickerKind {
  Time,       // hhmm
  DayOfYear,  // ddmm
};

class PickerBinding : public FieldBinding {
  Q_OBJECT

 public:
  PickerBinding(QDateTimeEdit* picker, PickerKind kind);
  void Refresh() override;
  // What leaving the picker does; the result of the record's SetText.
  bool Store();

  // The picker's value in the record's digits.
  static QString StoredText(const QDateTimeEdit& picker, PickerKind kind);

 private:
  QDateTimeEdit* Picker() const;
  PickerKind kind_;
};

// Makes a picker of the kind: hours and minutes, or day and month of the year 2000 only.
void SetUpPicker(QDateTimeEdit* picker, PickerKind kind);

}  // namespace quillon
