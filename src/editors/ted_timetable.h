#pragma once
// Ted_timetable: one timetable. The start menu, rings before answering and operator number by day, by
// night and on days off; the working hours of each weekday (a day off starts and ends at 00:00); ten
// holidays with their dates and start menus; and the copy of another timetable.

#include <array>

#include "editors/tkt_editor.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimeEdit;

namespace quillon {

class PickerBinding;

class Ted_timetable : public TKT_EDITOR {
  Q_OBJECT

 public:
  explicit Ted_timetable(EditorContext& context, QWidget* parent = nullptr);

  void LoadObject(KT_TABLE& table) override;
  void HidePage() override;

  // The "Выходной" box of weekday n (1 = Monday) was clicked.
  void DayOffClicked(int weekday);
  // What choosing an entry of cb_Copy does: asks, copies every record of that timetable, reloads.
  void CopyFrom(int position);

  static constexpr int kWeekdays = 7;
  static constexpr int kHolidays = 10;
  static constexpr int kPeriods = 3;

  QLabel* Label17;
  QComboBox* cb_Copy;
  QTabWidget* PageControl1;
  // "Основные": day, night, days off
  std::array<QComboBox*, kPeriods> cb_PeriodMenu{};     // cb_DayMenu, cb_NightMenu, cb_DayOffMenu
  std::array<QLineEdit*, kPeriods> me_PeriodRings{};    // me_DayNRings ...
  std::array<QLineEdit*, kPeriods> me_PeriodOperNum{};  // me_DayOperNum ...
  // "Режим работы": index 0 is Monday
  std::array<QTimeEdit*, kWeekdays> me_DayStart{};  // me_21 .. me_27
  std::array<QTimeEdit*, kWeekdays> me_DayEnd{};    // me_31 .. me_37
  std::array<QCheckBox*, kWeekdays> cb_DayOff{};    // CheckBox1 .. CheckBox7
  // "Праздники": index is the holiday number
  std::array<QCheckBox*, kHolidays> ch_UseHoliday{};    // ch_40 .. ch_49
  std::array<QDateEdit*, kHolidays> me_HolidayStart{};  // me_50 .. me_59
  std::array<QDateEdit*, kHolidays> me_HolidayEnd{};    // me_60 .. me_69
  std::array<QComboBox*, kHolidays> cb_HolidayMenu{};   // cb_70 .. cb_79

 private:
  void BuildMainTab();
  void BuildWeekTab();
  void BuildHolidayTab();
  // Shows the day-off box of the weekday from its stored times and enables its pickers accordingly.
  void ShowDayOff(int weekday);

  std::vector<PickerBinding*> pickers_;
};

}  // namespace quillon
