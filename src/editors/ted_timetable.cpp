/*
 * Builds the three-tab editor page for one timetable table and ties its controls to the table's
 * records by key. The first tab holds the start menu, rings and operator number for three periods,
 * the second the start and end time of each weekday with a day-off box, and the third ten holidays
 * with a use flag, two dates and a menu. LoadObject binds every control by key, such as
 * "NightOperNum", "DayStart[3]" or "HolidayMenu[0]". The pickers are bound through pickers_ by
 * position, so that vector's order must match the order the tabs create them in. HidePage cuts the
 * pickers loose again, and CopyFrom copies another timetable in and reloads.
 */
#include "editors/ted_timetable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "editors/editor_context.h"
#include "editors/field_binding.h"
#include "editors/picker_binding.h"
#include "editors/qt_text.h"
#include "editors/sibling_tables.h"
#include "model/kt_table.h"
#include "model/user_prompt.h"
#include "schema/tree_schema.h"

namespace quillon {

namespace {

// Used both as a menu list's fixed width and as the minimum width of grid column 0, so each menu
// lines up under its heading.
constexpr int kMenuWidth = 180;
constexpr int kColumnWidth = 160;
constexpr int kRingsWidth = 60;
// A weekday counts as a day off only when both its start and end records display exactly this
// text, and checking the day-off box writes it into both.
constexpr const char* kDayOffTime = "00:00";

// One row of the first tab; suffix builds object names such as "cb_NightMenu" and record keys such
// as "NightNRings".
struct PeriodDef {
  const char* title;
  const char* suffix;  // of the control names and record keys
};
// The order Day, Night, DayOff is the index order of cb_PeriodMenu, me_PeriodRings and
// me_PeriodOperNum.
constexpr std::array<PeriodDef, Ted_timetable::kPeriods> kPeriodDefs{{
    {"Дневной режим", "Day"},
    {"Ночной режим", "Night"},
    {"Выходные дни", "DayOff"},
}};

// Index 0 is Monday and sits in grid row 1, under the heading row.
constexpr std::array<const char*, Ted_timetable::kWeekdays> kWeekdayRows{
    "Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};

// The caller passes the opening bracket; for example Indexed("DayStart[", 3) gives "DayStart[3]".
std::string Indexed(const char* key, int index) {
  return std::string(key) + std::to_string(index) + "]";
}

// Fixed width and a capped drop-down height keep every menu list the same size in both tabs that
// use it.
QComboBox* MakeMenuList(QWidget* parent, const QString& name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setMaxVisibleItems(kMaxDropDownRows);
  combo->setFixedWidth(kMenuWidth);
  MakeListOnly(combo);
  return combo;
}

// A column heading: fixed text of one or two lines.
QLabel* MakeHeading(QWidget* parent, const QString& text) {
  auto* heading = new QLabel(text, parent);
  heading->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  return heading;
}

// A picker whose record the table lacks is disabled and stores nothing.
void BindPicker(PickerBinding& binding, KT_TABLE& table, const std::string& key) {
  // A missing record disables the picker and unbinds it, so a stale binding from the previous
  // table is not left in place. The widget enabled is the binding's QObject parent, when that
  // parent is a widget.
  KT_RECORD* record = table.FindRecord(key);
  if (auto* picker = qobject_cast<QWidget*>(binding.parent())) picker->setEnabled(record != nullptr);
  if (record) {
    binding.Bind(*record);
  } else {
    binding.Unbind();
  }
}

}  // namespace

// The week tab must be built before the holiday tab: pickers_ then holds the 14 weekday pickers
// first and the 20 holiday pickers after them, which is the order LoadObject walks.
Ted_timetable::Ted_timetable(EditorContext& context, QWidget* parent) : TKT_EDITOR(context, parent) {
  setObjectName(QStringLiteral("ed_timetable"));

  const CopyChooser chooser = AddCopyChooser(pnl_top, QStringLiteral("Label17"));
  Label17 = chooser.label;
  cb_Copy = chooser.list;
  // activated fires only on a user's choice, so setting the index from code in LoadObject does not
  // start a copy.
  connect(cb_Copy, &QComboBox::activated, this, &Ted_timetable::CopyFrom);

  PageControl1 = new QTabWidget(pnl_middle);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto* fill = new QVBoxLayout(pnl_middle);
  fill->setContentsMargins(4, 0, 4, 4);
  fill->addWidget(PageControl1);
  BuildMainTab();
  BuildWeekTab();
  BuildHolidayTab();
}

void Ted_timetable::BuildMainTab() {
  auto* tab = new QWidget;
  auto* column = new QVBoxLayout(tab);
  // The headings stand over the columns of the three groups: the same column widths and margins.
  const QMargins margins(8, 4, 8, 6);
  // Applied to the heading grid and to each group's grid, so all of them share column widths; the
  // stretch in column 3 takes any spare width and keeps columns 0 to 2 at their minimum.
  auto alignColumns = [margins](QGridLayout* grid) {
    grid->setContentsMargins(margins);
    grid->setColumnMinimumWidth(0, kMenuWidth);
    grid->setColumnMinimumWidth(1, kColumnWidth);
    grid->setColumnMinimumWidth(2, kColumnWidth);
    grid->setColumnStretch(3, 1);
  };
  auto* headings = new QGridLayout;
  alignColumns(headings);
  // The headings keep the groups' left and right margins but drop the top and bottom ones, so they
  // sit tight above the first group.
  headings->setContentsMargins(margins.left(), 0, margins.right(), 0);
  headings->addWidget(MakeHeading(tab, QStringLiteral("Стартовое меню")), 0, 0);
  headings->addWidget(MakeHeading(tab, QStringLiteral("Число звонков до ответа \nна вызов")), 0, 1);
  headings->addWidget(MakeHeading(tab, QStringLiteral("Номер телефона\nоператора")), 0, 2);
  column->addLayout(headings);

  for (int p = 0; p < kPeriods; ++p) {
    const std::size_t i = std::size_t(p);
    const PeriodDef& def = kPeriodDefs[i];
    auto* group = new QGroupBox(QString::fromUtf8(def.title), tab);
    const QString suffix = QString::fromUtf8(def.suffix);
    cb_PeriodMenu[i] = MakeMenuList(group, QStringLiteral("cb_%1Menu").arg(suffix));
    me_PeriodRings[i] = new QLineEdit(group);
    me_PeriodRings[i]->setObjectName(QStringLiteral("me_%1NRings").arg(suffix));
    me_PeriodRings[i]->setFixedWidth(kRingsWidth);
    me_PeriodOperNum[i] = new QLineEdit(group);
    me_PeriodOperNum[i]->setObjectName(QStringLiteral("me_%1OperNum").arg(suffix));
    me_PeriodOperNum[i]->setFixedWidth(kColumnWidth);
    auto* row = new QGridLayout(group);
    alignColumns(row);
    row->addWidget(cb_PeriodMenu[i], 0, 0, Qt::AlignLeft);
    row->addWidget(me_PeriodRings[i], 0, 1, Qt::AlignLeft);
    row->addWidget(me_PeriodOperNum[i], 0, 2, Qt::AlignLeft);
    column->addWidget(group);
  }
  column->addStretch();
  PageControl1->addTab(tab, QStringLiteral("Основные"));
}

void Ted_timetable::BuildWeekTab() {
  auto* tab = new QWidget;
  auto* group = new QGroupBox(QStringLiteral("Режим работы по дням недели"), tab);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(16);
  grid->addWidget(MakeHeading(group, QStringLiteral("начало")), 0, 1);
  grid->addWidget(MakeHeading(group, QStringLiteral("конец")), 0, 2);
  for (int d = 0; d < kWeekdays; ++d) {
    const std::size_t i = std::size_t(d);
    grid->addWidget(new QLabel(QString::fromUtf8(kWeekdayRows[i]), group), d + 1, 0);
    me_DayStart[i] = new QTimeEdit(group);
    // Names run "me_21" to "me_27" for Monday to Sunday, and the end pickers run "me_31" to
    // "me_37".
    me_DayStart[i]->setObjectName(QStringLiteral("me_2%1").arg(d + 1));
    me_DayEnd[i] = new QTimeEdit(group);
    me_DayEnd[i]->setObjectName(QStringLiteral("me_3%1").arg(d + 1));
    // Start is pushed before end, so weekday index i has its start picker at pickers_[2*i] and its
    // end picker at pickers_[2*i+1].
    for (QTimeEdit* picker : {me_DayStart[i], me_DayEnd[i]}) {
      SetUpPicker(picker, PickerKind::Time);
      auto* binding = new PickerBinding(picker, PickerKind::Time);
      // Each stored picker value refreshes the header description.
      connect(binding, &PickerBinding::Stored, this, &Ted_timetable::RefreshCaption);
      pickers_.push_back(binding);
    }
    cb_DayOff[i] = new QCheckBox(QStringLiteral("Выходной"), group);
    cb_DayOff[i]->setObjectName(QStringLiteral("CheckBox%1").arg(d + 1));
    // The lambda captures the 0-based d but passes the 1-based weekday that DayOffClicked and the
    // record keys use.
    connect(cb_DayOff[i], &QCheckBox::clicked, this, [this, d] { DayOffClicked(d + 1); });
    grid->addWidget(me_DayStart[i], d + 1, 1);
    grid->addWidget(me_DayEnd[i], d + 1, 2);
    grid->addWidget(cb_DayOff[i], d + 1, 3);
  }
  grid->setColumnStretch(4, 1);
  // The empty stretching row below Sunday keeps the rows packed at the top.
  grid->setRowStretch(kWeekdays + 1, 1);
  auto* fill = new QVBoxLayout(tab);
  fill->addWidget(group);
  PageControl1->addTab(tab, QStringLiteral("Режим работы"));
}

void Ted_timetable::BuildHolidayTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  grid->setVerticalSpacing(3);
  grid->setHorizontalSpacing(10);
  grid->addWidget(MakeHeading(tab, QStringLiteral("Учитывать данные\nдля праздника")), 0, 0);
  grid->addWidget(MakeHeading(tab, QStringLiteral("Дата начала\nпраздника")), 0, 1, 1, 2);
  grid->addWidget(MakeHeading(tab, QStringLiteral("Дата конца\nпраздника")), 0, 3, 1, 2);
  grid->addWidget(MakeHeading(tab, QStringLiteral("Стартовое меню\nпраздника")), 0, 5);
  // Holidays are numbered from 0, unlike weekdays; holiday h's pickers land at pickers_[14+2*h]
  // and pickers_[15+2*h].
  for (int h = 0; h < kHolidays; ++h) {
    const std::size_t i = std::size_t(h);
    ch_UseHoliday[i] = new QCheckBox(QStringLiteral("Праздник[%1]").arg(h), tab);
    ch_UseHoliday[i]->setObjectName(QStringLiteral("ch_4%1").arg(h));
    me_HolidayStart[i] = new QDateEdit(tab);
    me_HolidayStart[i]->setObjectName(QStringLiteral("me_5%1").arg(h));
    me_HolidayEnd[i] = new QDateEdit(tab);
    me_HolidayEnd[i]->setObjectName(QStringLiteral("me_6%1").arg(h));
    for (QDateEdit* picker : {me_HolidayStart[i], me_HolidayEnd[i]}) {
      SetUpPicker(picker, PickerKind::DayOfYear);
      auto* binding = new PickerBinding(picker, PickerKind::DayOfYear);
      connect(binding, &PickerBinding::Stored, this, &Ted_timetable::RefreshCaption);
      pickers_.push_back(binding);
    }
    cb_HolidayMenu[i] = MakeMenuList(tab, QStringLiteral("cb_7%1").arg(h));
    grid->addWidget(ch_UseHoliday[i], h + 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("с"), tab), h + 1, 1);
    grid->addWidget(me_HolidayStart[i], h + 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("по"), tab), h + 1, 3);
    grid->addWidget(me_HolidayEnd[i], h + 1, 4);
    grid->addWidget(cb_HolidayMenu[i], h + 1, 5);
  }
  grid->setColumnStretch(6, 1);
  grid->setRowStretch(kHolidays + 1, 1);
  PageControl1->addTab(tab, QStringLiteral("Праздники"));
}

void Ted_timetable::LoadObject(KT_TABLE& table) {
  // The base remembers the table first, so RefreshCaption and ShowDayOff below can read it through
  // ShownObject.
  TKT_EDITOR::LoadObject(table);
  RefreshCaption();
  // One list of menu captions fills all three period menus and all ten holiday menus.
  const QStringList menus = VisibleCaptions(ListAbove(table, schema::kMenusTable.name));

  for (int p = 0; p < kPeriods; ++p) {
    const std::size_t i = std::size_t(p);
    const std::string suffix = kPeriodDefs[i].suffix;
    ReplaceItems(cb_PeriodMenu[i], menus);
    Binder().BindCombo(cb_PeriodMenu[i], table, suffix + "Menu");
    // Typing over a selection is judged on the text the key will leave.
    const EditOptions options{TypingText::WithoutSelection, false};
    Binder().BindEdit(me_PeriodRings[i], table, suffix + "NRings", options);
    Binder().BindEdit(me_PeriodOperNum[i], table, suffix + "OperNum", options);
  }

  // next runs 0 to 13 over the weekday pickers and then 14 to 33 over the holiday pickers,
  // following their push order.
  std::size_t next = 0;
  for (int d = 1; d <= kWeekdays; ++d) {
    for (const char* key : {"DayStart[", "DayEnd["}) {
      BindPicker(*pickers_[next++], table, Indexed(key, d));
    }
    // Runs after both pickers of the day are bound, so the box reflects the records just loaded.
    ShowDayOff(d);
  }

  for (int h = 0; h < kHolidays; ++h) {
    const std::size_t i = std::size_t(h);
    Binder().BindCheck(ch_UseHoliday[i], table, Indexed("UseHoliday[", h));
    for (const char* key : {"HolidayStart[", "HolidayEnd["}) {
      BindPicker(*pickers_[next++], table, Indexed(key, h));
    }
    ReplaceItems(cb_HolidayMenu[i], menus);
    Binder().BindCombo(cb_HolidayMenu[i], table, Indexed("HolidayMenu[", h));
  }

  ReplaceItems(cb_Copy, VisibleCaptions(ListAbove(table, schema::kTimetablesTable.name)));
  // After a load no copy source is shown as chosen.
  cb_Copy->setCurrentIndex(-1);
}

void Ted_timetable::HidePage() {
  // The base only unbinds what went through Binder(); the pickers are bound directly, so they are
  // cut loose here.
  TKT_EDITOR::HidePage();
  for (PickerBinding* binding : pickers_) binding->Unbind();
}

// Takes a 1-based weekday. The box is checked only when both records exist and both show "00:00",
// and it is enabled only when both exist. Each picker is enabled only when its own record exists
// and the day is not off. For example start "00:00" and end "18:00" leave the box unchecked with
// both pickers enabled.
void Ted_timetable::ShowDayOff(int weekday) {
  const std::size_t i = std::size_t(weekday - 1);
  // With no shown table both records count as missing, so the box is unchecked and everything is
  // disabled.
  const KT_TABLE* table = ShownObject();
  const KT_RECORD* start = table ? table->FindRecord(Indexed("DayStart[", weekday)) : nullptr;
  const KT_RECORD* end = table ? table->FindRecord(Indexed("DayEnd[", weekday)) : nullptr;
  const bool dayOff = start && end && start->GetDisplayText() == kDayOffTime && end->GetDisplayText() == kDayOffTime;
  cb_DayOff[i]->setChecked(dayOff);
  cb_DayOff[i]->setEnabled(start && end);
  me_DayStart[i]->setEnabled(start && !dayOff);
  me_DayEnd[i]->setEnabled(end && !dayOff);
}

// Checking writes "00:00" into whichever of the day's two records exist, redraws the pickers and
// disables them. Unchecking changes no record: the times stay "00:00" until the user edits them.
void Ted_timetable::DayOffClicked(int weekday) {
  const std::size_t i = std::size_t(weekday - 1);
  KT_TABLE* table = ShownObject();
  if (!table) return;
  if (cb_DayOff[i]->isChecked()) {
    for (const char* key : {"DayStart[", "DayEnd["}) {
      if (KT_RECORD* record = table->FindRecord(Indexed(key, weekday))) record->SetText(kDayOffTime);
    }
    // Weekday 3 gives i = 2, so pickers_[4] and pickers_[5], its start and end.
    for (PickerBinding* binding : {pickers_[2 * i], pickers_[2 * i + 1]}) binding->Refresh();
    ShowDayOff(weekday);
  } else {
    me_DayStart[i]->setEnabled(true);
    me_DayEnd[i]->setEnabled(true);
  }
  RefreshCaption();
}

// position indexes the same visible list that LoadObject put into cb_Copy.
void Ted_timetable::CopyFrom(int position) {
  KT_TABLE* target = ShownObject();
  KT_TABLE* source = target ? VisibleChildAt(ListAbove(*target, schema::kTimetablesTable.name), position) : nullptr;
  if (!target || !source) return;
  // Timetables are named after their lines ("линия 2"): the question names the source as the timetable
  // of its line.
  const std::string targetCaption = target->GetDescription();
  // Only the part of the target's description before the first ':' is kept; without a ':' find
  // gives npos and substr keeps the whole text.
  const std::string question = "Копировать данные из расписания " + source->GetDescription() + " в " +
                               targetCaption.substr(0, targetCaption.find(':')) + "?";
  // Records are copied only on Yes.
  if (Context().Prompt().ShowQuery(question) == ModalResult::Yes) CopyRecords(*source, *target);
  // Reloads in either case, which also rebinds every control and clears the copy chooser again.
  LoadObject(*target);
}

}  // namespace quillon
