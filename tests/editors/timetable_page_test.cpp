// The timetable page driven through its real controls: days off set and cleared with their pickers,
// working hours and holiday dates stored in the records' digits, typing over a selection, and the copy
// of another timetable.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimeEdit>

#include "editors/page_fixture.h"
#include "editors/ted_timetable.h"

namespace quillon {
namespace {

using testing::FocusOn;
using testing::Type;

class TimetablePageTest : public testing::PageTest {
 protected:
  // Two timetables share one page; the first is shown, and the second supplies the copy test's
  // source.
  TimetablePageTest() : first(Table("TIMETABLE(1)")), second(Table("TIMETABLE(2)")), page(pages.Timetable()) {
    spare = new QLineEdit(&host);
    host.layout()->addWidget(spare);
    Show(first);
  }
  // Reads the stored digits of a record of either timetable.
  std::string Stored(const KT_TABLE& table, const std::string& key) { return table.FindRecord(key)->GetValue(); }

  KT_TABLE& first;
  KT_TABLE& second;
  Ted_timetable& page;
  QLineEdit* spare;
};

TEST_F(TimetablePageTest, ADayOffIsSetAndClearedWithItsPickers) {
  page.PageControl1->setCurrentIndex(1);
  // The page's arrays count from 0 while the day records count from 1, so index 2 maps to
  // DayStart[3] and DayEnd[3].
  const std::size_t wednesday = 2;
  QCheckBox* dayOff = page.cb_DayOff[wednesday];
  QTimeEdit* start = page.me_DayStart[wednesday];
  QTimeEdit* end = page.me_DayEnd[wednesday];
  EXPECT_EQ(dayOff->text(), QStringLiteral("Выходной"));
  EXPECT_FALSE(dayOff->isChecked());
  EXPECT_TRUE(start->isEnabled());
  // A working day that is not off ends at 23:59 by default.
  EXPECT_EQ(end->time(), QTime(23, 59));

  // Ticking the box stores 0000 as both start and end at once and disables both pickers, with no
  // leaving of focus needed.
  QTest::mouseClick(dayOff, Qt::LeftButton);
  EXPECT_TRUE(dayOff->isChecked());
  EXPECT_EQ(Stored(first, "DayStart[3]"), "0000");
  EXPECT_EQ(Stored(first, "DayEnd[3]"), "0000");
  EXPECT_EQ(end->time(), QTime(0, 0));
  EXPECT_FALSE(start->isEnabled());
  EXPECT_FALSE(end->isEnabled());
  EXPECT_EQ(first.State(), KT_TABLE::kStateModified);

  // Reloading shows that a start and end both at 0000 is read back as a day off, and that the next
  // day's pickers stay enabled.
  Show(first);  // a weekday starting and ending at 00:00 loads as a day off
  EXPECT_TRUE(dayOff->isChecked());
  EXPECT_FALSE(end->isEnabled());
  EXPECT_TRUE(page.me_DayEnd[wednesday + 1]->isEnabled());

  // Unticking re-enables the pickers; they keep the 00:00 that was stored, not the defaults.
  QTest::mouseClick(dayOff, Qt::LeftButton);
  EXPECT_FALSE(dayOff->isChecked());
  EXPECT_TRUE(start->isEnabled());
  EXPECT_TRUE(end->isEnabled());
  EXPECT_EQ(start->time(), QTime(0, 0));

  // A time picker stores its value as four digits, hours then minutes, when it loses focus: 8:00
  // becomes "0800".
  FocusOn(start);
  start->setTime(QTime(8, 0));
  FocusOn(spare);
  EXPECT_EQ(Stored(first, "DayStart[3]"), "0800");
  EXPECT_EQ(start->time(), QTime(8, 0));
}

TEST_F(TimetablePageTest, HolidayDatesAreDaysOfALeapYear) {
  page.PageControl1->setCurrentIndex(2);
  QDateEdit* start = page.me_HolidayStart[0];
  // The range is fixed to the year 2000, a leap year, so February 29 can be chosen; the year
  // itself is not stored.
  EXPECT_EQ(start->minimumDate(), QDate(2000, 1, 1));
  EXPECT_EQ(start->maximumDate(), QDate(2000, 12, 31));
  EXPECT_EQ(start->date(), QDate(2000, 1, 1));

  FocusOn(start);
  start->setDate(QDate(2000, 2, 29));
  FocusOn(spare);
  // Holiday dates are stored as day then month: February 29 becomes "2902".
  EXPECT_EQ(Stored(first, "HolidayStart[0]"), "2902");

  // Typed into the picker as the user would.
  QDateEdit* end = page.me_HolidayEnd[4];
  FocusOn(end);
  // With the day section selected, the typed "29.02" fills day and month as a user would type it.
  end->setSelectedSection(QDateTimeEdit::DaySection);
  QTest::keyClicks(end, "29.02");
  FocusOn(spare);
  EXPECT_EQ(Stored(first, "HolidayEnd[4]"), "2902");
  EXPECT_EQ(end->date(), QDate(2000, 2, 29));
}

// One click on a section and the typed digits replace it: no selecting by keyboard first.
TEST_F(TimetablePageTest, AClickSelectsThePickerSectionThatTypingReplaces) {
  page.PageControl1->setCurrentIndex(1);
  QTimeEdit* start = page.me_DayStart[0];
  auto* edit = start->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // A point that puts the cursor at position (between two digits of one section).
  auto pointAt = [](QLineEdit* line, int position) {
    for (int x = 0; x < line->width(); ++x) {
      if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == position) return QPoint(x, line->height() / 2);
    }
    return QPoint();
  };
  // In a five-character hours:minutes text, position 1 lies between the hour digits and position 4
  // between the minute digits.
  const QPoint hours = pointAt(edit, 1);
  const QPoint minutes = pointAt(edit, 4);
  FocusOn(start);
  // A single click into a section selects it, so the two digits typed next replace the hours and
  // then the minutes.
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, hours);
  Type(start, QStringLiteral("14"));
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, minutes);
  Type(start, QStringLiteral("35"));
  FocusOn(spare);
  EXPECT_EQ(start->time(), QTime(14, 35));
  EXPECT_EQ(Stored(first, "DayStart[1]"), "1435");

  page.PageControl1->setCurrentIndex(2);
  QDateEdit* holiday = page.me_HolidayStart[3];
  auto* dateEdit = holiday->findChild<QLineEdit*>();
  FocusOn(holiday);
  // In a day.month text, position 4 lies between the month digits, so the typed "05" sets May.
  const QPoint month = pointAt(dateEdit, 4);
  QTest::mouseClick(dateEdit, Qt::LeftButton, Qt::NoModifier, month);
  Type(holiday, QStringLiteral("05"));
  FocusOn(spare);
  EXPECT_EQ(holiday->date().month(), 5);
}

TEST_F(TimetablePageTest, TypingOverASelectedDigitIsJudgedWithoutIt) {
  // DayNRings is the record behind the first rings edit; Show reloads the page with "12".
  ASSERT_TRUE(first.FindRecord("DayNRings")->SetValue("12"));
  Show(first);
  QLineEdit* rings = page.me_PeriodRings[0];
  FocusOn(rings);
  // The second digit is selected, so typing 5 is judged as the text "1" plus 5 and fits in two
  // digits, giving "15".
  rings->setSelection(1, 1);
  Type(rings, QStringLiteral("5"));
  EXPECT_EQ(rings->text(), QStringLiteral("15"));
  rings->end(false);
  // At the end with nothing selected, a third digit would exceed the record's length and is
  // dropped.
  Type(rings, QStringLiteral("7"));  // a third digit without a selection is too long
  EXPECT_EQ(rings->text(), QStringLiteral("15"));
  FocusOn(spare);
  EXPECT_EQ(Stored(first, "DayNRings"), "15");
}

TEST_F(TimetablePageTest, CopyingAnotherTimetableTakesEveryRecordHolidaysIncluded) {
  // Every kind of control is covered: a menu choice, rings, an operator number, a start time, a
  // day off as 0000 to 0000, and a whole holiday.
  const std::pair<const char*, const char*> settings[] = {
      {"DayMenu", "5"},          {"NightNRings", "3"},    {"DayOperNum", "123"},  {"DayStart[1]", "0830"},
      {"DayStart[7]", "0000"},   {"DayEnd[7]", "0000"},   {"UseHoliday[9]", "1"}, {"HolidayStart[9]", "2902"},
      {"HolidayEnd[9]", "0103"}, {"HolidayMenu[9]", "7"},
  };
  for (const auto& [key, value] : settings) ASSERT_TRUE(second.FindRecord(key)->SetValue(value)) << key;
  // The first timetable is unmarked first, so its Modified state at the end can only come from the
  // copy.
  first.SetState(KT_TABLE::kStateNotMarked);

  ASSERT_GE(page.cb_Copy->count(), 2);
  EXPECT_EQ(page.cb_Copy->itemText(1), QStringLiteral("линия 2"));
  // An index of -1 means nothing is chosen in the copy box.
  EXPECT_EQ(page.cb_Copy->currentIndex(), -1);

  // The prompt answers the first copy question with No and the second with Yes.
  prompt.answers = {ModalResult::No, ModalResult::Yes};
  // The activated signal is emitted directly, as if the user had picked the second line.
  emit page.cb_Copy->activated(1);
  // After the No, the first timetable keeps its own "0".
  EXPECT_EQ(Stored(first, "DayMenu"), "0");  // No changes nothing
  emit page.cb_Copy->activated(1);
  // Both activations asked a question, and the second names both timetables.
  ASSERT_EQ(prompt.questions.size(), 2u);
  EXPECT_EQ(prompt.questions[1], "Копировать данные из расписания линия 2 в общее/линия 1?");
  // The records are compared by position, so every record, the holidays included, must have been
  // taken from the second timetable.
  for (int i = 0; i < second.RecordCount(); ++i) {
    EXPECT_EQ(first.RecordAt(i)->GetValue(), second.RecordAt(i)->GetValue()) << second.KeyAt(i);
  }
  EXPECT_EQ(first.State(), KT_TABLE::kStateModified);

  // The page shows the copy.
  EXPECT_EQ(page.cb_PeriodMenu[0]->currentIndex(), 5);
  EXPECT_EQ(page.me_PeriodRings[1]->text(), QStringLiteral("3"));
  EXPECT_TRUE(page.cb_DayOff[6]->isChecked());
  EXPECT_EQ(page.me_DayStart[0]->time(), QTime(8, 30));
  EXPECT_TRUE(page.ch_UseHoliday[9]->isChecked());
  EXPECT_EQ(page.me_HolidayStart[9]->date(), QDate(2000, 2, 29));
  EXPECT_EQ(page.me_HolidayEnd[9]->date(), QDate(2000, 3, 1));
  EXPECT_EQ(page.cb_HolidayMenu[9]->currentIndex(), 7);
  // After a copy the box goes back to showing no choice.
  EXPECT_EQ(page.cb_Copy->currentIndex(), -1);
}

}  // namespace
}  // namespace quillon
