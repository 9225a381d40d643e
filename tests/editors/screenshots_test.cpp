// Saves pictures of the voice-menu page (each tab) and the combination dialog into the folder named
// by QUILLON_SCREENSHOT_DIR; without it there is nothing to do. scripts/editor-screenshots runs this
// under a virtual X display.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "editors/page_fixture.h"
#include "editors/ted_menu.h"
#include "editors/tfrm_spec.h"
#include "model/kt_action.h"

namespace quillon {
namespace {

class Screenshots : public testing::PageTest {
 protected:
  void SetUp() override {
    folder = qEnvironmentVariable("QUILLON_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOT_DIR is not set";
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  void Save(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(folder + "/" + name + ".png")) << name.toStdString();
  }
  QString folder;
};

TEST_F(Screenshots, MenuPageAndCombinationDialog) {
  KT_TABLE& menu = Table("MENU(3)");
  ASSERT_TRUE(menu.FindRecord("Desc")->SetValue("Главное меню"));
  ASSERT_TRUE(menu.FindRecord("ActionDTMF[1]")->SetValue("1005"));
  ASSERT_TRUE(menu.FindRecord("ActionDTMF[2]")->SetValue("50123*8053"));
  ASSERT_TRUE(menu.FindRecord("ActionDTMF[3]")->SetValue("21101"));
  ASSERT_TRUE(menu.FindRecord("ActionTO")->SetValue("04"));
  Show(menu);
  Ted_menu& page = pages.Menu();
  const char* names[] = {"ted_menu_main", "ted_menu_actions", "ted_menu_timers", "ted_menu_errors"};
  for (int tab = 0; tab < page.PageControl2->count(); ++tab) {
    page.PageControl2->setCurrentIndex(tab);
    Save(host, QString::fromLatin1(names[tab]));
  }

  // The narrowest editor area the main window allows.
  page.PageControl2->setCurrentIndex(1);
  host.resize(579, host.height());
  Save(host, QStringLiteral("ted_menu_actions_narrow"));

  Tfrm_spec& dialog = pages.Spec();
  auto* dial = menu.FindRecord("ActionDTMF[2]")->ValueAs<KT_ACTION>();
  dialog.LoadObject(*dial, page.rows[2].ed_Digits);
  dialog.show();
  dialog.grd_src->setCurrentCell(4, 0);
  Save(dialog, QStringLiteral("tfrm_spec"));
  dialog.hide();
}

}  // namespace
}  // namespace quillon
