/*
 * Drives the database tree of a shown main window with real mouse clicks and key presses. It
 * checks the resulting KT_TABLE marking states, the expansion and selection of tree items, and the
 * shell state. TreeTest starts the window through ShellFixture, shows it and keeps the current
 * database and tree view. Its helpers map a table to its tree item and click the centre of the
 * item's state image or expand button, as DatabaseTreeView reports them. Tests rely on the startup
 * database holding tables such as TIMETABLE(1), MAILBOX(3) and MENU(3).
 */
#include <QAction>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include "model/kt_table.h"
#include "schema/database.h"
#include "shell/database_tree_view.h"
#include "shell_fixture.h"

namespace quillon {
namespace {

using testing::ShellFixture;

class TreeTest : public ShellFixture {
 protected:
  // StartWindow must run before ShowWindow, which dereferences window_, and the database is read
  // only after the startup database has been opened.
  void SetUp() override {
    StartWindow();
    ShowWindow();
    database = window_->CurrentDatabase();
    ASSERT_NE(database, nullptr);
    view = window_->kt_treeview;
  }

  QTreeWidgetItem* Item(KT_TABLE* table) { return window_->ItemOf(*table); }
  // Clicks go to the viewport, and the points are in viewport coordinates as returned by the rect
  // helpers.
  void Click(QPoint at) { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at); }
  void ClickStateImage(QTreeWidgetItem* item) { Click(view->StateImageRect(item).center()); }
  void ClickExpandButton(QTreeWidgetItem* item) { Click(view->ExpandButtonRect(item).center()); }
  void Key(Qt::Key key) { QTest::keyClick(view, key); }

  Database* database = nullptr;
  DatabaseTreeView* view = nullptr;
};

TEST_F(TreeTest, StartsWithTheRootExpandedAndSelectedShowingItsPage) {
  QTreeWidgetItem* root = view->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), QStringLiteral("База настроек: noname.qcf"));
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(view->currentItem(), root);
  EXPECT_EQ(root->childCount(), 6);
  EXPECT_FALSE(Item(database->timetables)->isExpanded());
  EXPECT_EQ(window_->State(), ShellState::Clean);
}

TEST_F(TreeTest, MarkingOneTimetableMakesTheListAndTheRootMixedAndEnablesSave) {
  QTreeWidgetItem* list = Item(database->timetables);
  // Expanding first makes the child item visible, so the click on its state image lands on it.
  ClickExpandButton(list);
  ASSERT_TRUE(list->isExpanded());
  KT_TABLE* first = window_->CurrentDatabase()->FindTable("TIMETABLE(1)");
  ClickStateImage(Item(first));

  EXPECT_EQ(first->State(), KT_TABLE::kStateMarked);
  // One marked child among unmarked siblings puts the list in the mixed state, and that state
  // propagates up to the root.
  EXPECT_EQ(database->timetables->State(), KT_TABLE::kStateMixed);
  EXPECT_EQ(database->root->State(), KT_TABLE::kStateMixed);
  EXPECT_EQ(window_->State(), ShellState::Modified);
  EXPECT_TRUE(window_->bt_Save->isEnabled());
  // Untitled: only the tool-bar button saves (as), the menu item stays off.
  EXPECT_FALSE(window_->mn_Save->isEnabled());
  EXPECT_FALSE(Item(database->timetables)->icon(0).isNull());
}

// Space on the root cascades to every leaf table, and a second Space toggles them all back to
// unmarked.
TEST_F(TreeTest, SpaceOnTheRootMarksAndUnmarksEverything) {
  view->setFocus();
  view->SelectItem(view->topLevelItem(0));
  Key(Qt::Key_Space);
  for (KT_TABLE* leaf : database->LeafTables()) EXPECT_EQ(leaf->State(), KT_TABLE::kStateMarked) << leaf->GetName();
  EXPECT_EQ(database->root->State(), KT_TABLE::kStateMarked);
  Key(Qt::Key_Space);
  for (KT_TABLE* leaf : database->LeafTables()) EXPECT_EQ(leaf->State(), KT_TABLE::kStateNotMarked) << leaf->GetName();
  EXPECT_EQ(database->root->State(), KT_TABLE::kStateNotMarked);
}

TEST_F(TreeTest, OnlyTheExpandButtonAndTheArrowKeysExpand) {
  QTreeWidgetItem* menus = Item(database->menus);
  const QPoint label = view->visualItemRect(menus).center();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, label);
  EXPECT_FALSE(menus->isExpanded()) << "a double click never expands";
  EXPECT_EQ(view->currentItem(), menus);

  view->setFocus();
  for (Qt::Key key : {Qt::Key_Plus, Qt::Key_Asterisk}) {
    Key(key);
    EXPECT_FALSE(menus->isExpanded());
  }
  // Right then collapses the node again, so these two keys toggle instead of opening and closing
  // one way.
  Key(Qt::Key_Left);
  EXPECT_TRUE(menus->isExpanded()) << "Left toggles a collapsed node open";
  Key(Qt::Key_Right);
  EXPECT_FALSE(menus->isExpanded());
  ClickExpandButton(menus);
  EXPECT_TRUE(menus->isExpanded());
  ClickExpandButton(menus);
  EXPECT_FALSE(menus->isExpanded());
  // The control's own requests are refused outside the program's updates.
  view->expand(view->indexFromItem(menus));
  EXPECT_FALSE(menus->isExpanded());
}

// SelectTable expands the table's parent list. RefreshTree must then restore both the selection
// and exactly the lists that were open, leaving menus collapsed.
TEST_F(TreeTest, SelectingATableShowsItsPageAndRefreshKeepsTheSelection) {
  KT_TABLE* mailbox = database->FindTable("MAILBOX(3)");
  window_->SelectTable(*mailbox);
  EXPECT_EQ(view->currentItem(), Item(mailbox));
  EXPECT_TRUE(Item(database->mailboxes)->isExpanded());
  window_->RefreshTree();
  EXPECT_EQ(Tfrm_main::TableOf(view->currentItem()), mailbox);
  EXPECT_TRUE(Item(database->mailboxes)->isExpanded());
  EXPECT_FALSE(Item(database->menus)->isExpanded());
}

TEST_F(TreeTest, EveryItemShowsItsWholeCaptionAsAToolTip) {
  int items = 0;
  for (QTreeWidgetItemIterator it(view); *it; ++it, ++items) {
    EXPECT_EQ((*it)->toolTip(0), (*it)->text(0));
  }
  EXPECT_GT(items, 10);
  KT_TABLE* menu = database->FindTable("MENU(3)");
  ASSERT_NE(menu, nullptr);
  // Changing the record's text must update the item's caption and tool tip together, as checked
  // here with a longer description.
  ASSERT_TRUE(menu->FindRecord("Desc")->SetText("Длинное описание меню номер три"));
  EXPECT_EQ(Item(menu)->toolTip(0), Item(menu)->text(0));
  EXPECT_TRUE(Item(menu)->toolTip(0).endsWith(QStringLiteral("номер три")));
}

}  // namespace
}  // namespace quillon
