// The four pages in an editor area of the main window's size: on every tab no visible control is cut
// off by its parent, squeezed below the size its text needs, or drawn over a sibling. With
// QUILLON_SCREENSHOT_DIR set (scripts/screenshot-pages) each tab is also saved as a picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include "editors/layout_faults.h"
#include "editors/page_fixture.h"
#include "editors/player_buttons.h"
#include "editors/ted_mailbox.h"
#include "editors/ted_msgtable.h"
#include "editors/ted_sysparam.h"
#include "editors/ted_timetable.h"
#include "editors/voice_file_field.h"

namespace quillon {
namespace {

// The editor area of the main window (its client minus the tree, the tool bar and the status bar).
constexpr int kAreaWidth = 579;
constexpr int kAreaHeight = 510;

class PageLayoutTest : public testing::PageTest {
 protected:
  PageLayoutTest() {
    host.setFixedSize(kAreaWidth, kAreaHeight);
    folder = qEnvironmentVariable("QUILLON_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      EXPECT_TRUE(QDir().mkpath(folder));
    }
    // Pages as they look with settings in them.
    KT_TABLE& timetable = Table("TIMETABLE(1)");
    for (const char* key : {"DayStart[6]", "DayEnd[6]", "DayStart[7]", "DayEnd[7]"}) {
      timetable.FindRecord(key)->SetValue("0000");
    }
    timetable.FindRecord("UseHoliday[0]")->SetValue("1");
    timetable.FindRecord("HolidayStart[0]")->SetValue("0101");
    timetable.FindRecord("HolidayEnd[0]")->SetValue("0801");
    timetable.FindRecord("DayOperNum")->SetValue("201");
    Table("SUBST").FindRecord("MsgBeforeLeaveMsg")->SetValue("leave.wav");
    KT_TABLE& mailbox = Table("MAILBOX(1)");
    mailbox.FindRecord("OwnerNum")->SetValue("201");
    mailbox.FindRecord("Pwd")->SetValue("201");
    mailbox.FindRecord("Greet")->SetValue("greeting.wav");
    Table("MAILBOX(2)").FindRecord("OwnerNum")->SetValue("305");
  }

  // Every tab of the shown page (or the page itself when it has none).
  void CheckEveryTab(const char* name, QTabWidget* tabs) {
    auto* page = dynamic_cast<TKT_EDITOR*>(shown->EditorPage());
    ASSERT_NE(page, nullptr);
    const int count = tabs ? tabs->count() : 1;
    for (int tab = 0; tab < count; ++tab) {
      if (tabs) tabs->setCurrentIndex(tab);
      QApplication::processEvents();
      const QString picture = QStringLiteral("%1-%2").arg(QString::fromLatin1(name)).arg(tab);
      EXPECT_LE(page->minimumSizeHint().width(), kAreaWidth) << picture.toStdString();
      EXPECT_LE(page->minimumSizeHint().height(), kAreaHeight) << picture.toStdString();
      QStringList faults;
      testing::CollectLayoutFaults(page, &host, faults);
      EXPECT_TRUE(faults.isEmpty()) << picture.toStdString() << ":\n" << faults.join('\n').toStdString();
      const QString tabOrder = testing::TabOrderFault(page, &host);
      EXPECT_TRUE(tabOrder.isEmpty()) << picture.toStdString() << ": " << tabOrder.toStdString();
      if (!folder.isEmpty()) {
        EXPECT_TRUE(host.grab().save(folder + "/" + picture + ".png"));
      }
    }
  }

  QString folder;
};

TEST_F(PageLayoutTest, SystemParameters) {
  Show(Table("SYSPARAM"));
  CheckEveryTab("sysparam", pages.SysParam().pc_sysparam);
}

TEST_F(PageLayoutTest, Timetable) {
  Show(Table("TIMETABLE(1)"));
  CheckEveryTab("timetable", pages.Timetable().PageControl1);
}

TEST_F(PageLayoutTest, MessageTable) {
  Show(Table("SUBST"));
  pages.MsgTable().SelectMessage(3);
  CheckEveryTab("msgtable", nullptr);
}

TEST_F(PageLayoutTest, MailboxFreeAndInUse) {
  Show(Table("MAILBOX(0)"));
  CheckEveryTab("mailbox-free", nullptr);
  Show(Table("MAILBOX(1)"));
  CheckEveryTab("mailbox", pages.Mailbox().PageControl1);
}

}  // namespace
}  // namespace quillon
