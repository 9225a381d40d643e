// The real main window hosts the editors' pages: a table's page shows when its node is selected, what
// is typed there reaches the database, and a page can select another table in the tree.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include "editors/ted_base.h"
#include "editors/ted_menu.h"
#include "model/kt_table.h"
#include "schema/database.h"
#include "shell/database_tree_view.h"
#include "shell_fixture.h"

namespace quillon {
namespace {

using testing::ShellFixture;

class EditorHostingTest : public ShellFixture {
 protected:
  // The window must be shown and active before any test moves the focus, because two of the tests
  // depend on what happens as a field gains or loses it.
  void SetUp() override {
    StartWindow();
    ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    database = window_->CurrentDatabase();
    ASSERT_NE(database, nullptr);
  }

  // Returns the first visible page of the given type among the editor panel's children, or null
  // when none is shown; hidden pages of the same type are skipped.
  template <typename Page>
  Page* ShownPage() {
    for (Page* page : window_->pnl_editor->findChildren<Page*>()) {
      if (page->isVisible()) return page;
    }
    return nullptr;
  }

  Database* database = nullptr;
};

TEST_F(EditorHostingTest, SelectedMenuShowsTheMenuPageAndTypingThereModifiesTheDatabase) {
  KT_TABLE* menu = database->FindTable("MENU(3)");
  ASSERT_NE(menu, nullptr);
  window_->SelectTable(*menu);
  Ted_menu* page = ShownPage<Ted_menu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ShownObject(), menu);
  // Selecting a table leaves the window Clean; only the typing below changes that.
  EXPECT_EQ(window_->State(), ShellState::Clean);

  page->PageControl2->setCurrentIndex(0);
  page->me_00->setFocus(Qt::TabFocusReason);
  for (const QChar ch : QStringLiteral("Привет")) {
    QTest::sendKeyEvent(QTest::Click, page->me_00, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  window_->kt_treeview->setFocus(Qt::TabFocusReason);  // the description is stored as the focus leaves it
  QCoreApplication::processEvents();

  EXPECT_EQ(window_->State(), ShellState::Modified);
  // The tree item's text joins the menu's name with the description just typed, which shows the
  // text reached the table.
  EXPECT_EQ(window_->ItemOf(*menu)->text(0), QStringLiteral("меню 3 : Привет"));
}

TEST_F(EditorHostingTest, DoubleClickInTheListPageSelectsTheTableInTheTree) {
  window_->SelectTable(*database->menus);
  Ted_base* list = ShownPage<Ted_base>();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->lb->count(), 2);
  const QString wanted = list->lb->item(1)->text();

  const QRect line = list->lb->visualItemRect(list->lb->item(1));
  // A single click comes before the double click on the same point, as a mouse would send them, on
  // the list's second line.
  QTest::mouseClick(list->lb->viewport(), Qt::LeftButton, {}, line.center());
  QTest::mouseDClick(list->lb->viewport(), Qt::LeftButton, {}, line.center());

  ASSERT_NE(window_->kt_treeview->currentItem(), nullptr);
  EXPECT_EQ(window_->kt_treeview->currentItem()->text(0), wanted);
  Ted_menu* page = ShownPage<Ted_menu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->stCaption->text(), wanted);
  // The double click replaces the list page with the chosen menu's page, whose caption equals the
  // line clicked.
  EXPECT_FALSE(list->isVisible());
}

TEST_F(EditorHostingTest, AFieldsHintShowsInTheStatusBarWhenItTakesTheFocus) {
  KT_TABLE* menu = database->FindTable("MENU(3)");
  ASSERT_NE(menu, nullptr);
  window_->SelectTable(*menu);
  Ted_menu* page = ShownPage<Ted_menu>();
  ASSERT_NE(page, nullptr);
  page->PageControl2->setCurrentIndex(0);
  const QString hint = page->me_00->toolTip();
  ASSERT_FALSE(hint.isEmpty());
  EXPECT_EQ(page->me_00->statusTip(), hint);  // the pointer over the field shows it as well
  // The status bar is cleared first, so the check below can pass only if taking the focus wrote
  // the hint.
  window_->stHint->clear();
  page->me_00->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->stHint->text(), hint);
}

}  // namespace
}  // namespace quillon
