// The list page, the empty page and the extension-group page on a whole database.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>

#include "editors/page_fixture.h"
#include "editors/ted_base.h"
#include "editors/ted_exttable.h"
#include "editors/ted_menu.h"

namespace quillon {
namespace {

using testing::FocusOn;
using testing::Type;

// Adds nothing to PageTest; each test uses the whole database and the shown host window.
class SimplePagesTest : public testing::PageTest {};

TEST_F(SimplePagesTest, ListPageShowsTheSubTablesAndDoubleClickSelectsOne) {
  Show(*db->mailboxes);
  Ted_base& page = pages.Base();
  ASSERT_TRUE(page.isVisible());
  EXPECT_EQ(page.stCaption->text().toStdString(), db->mailboxes->GetDescription());
  // One list line per mailbox of the default configuration.
  ASSERT_EQ(page.lb->count(), DefaultConfiguration().MailboxCount);
  EXPECT_EQ(page.lb->item(3)->text().toStdString(), Table("MAILBOX(3)").GetDescription());

  const QRect line = page.lb->visualItemRect(page.lb->item(3));
  // A single click first selects the line; the double click then reports the table through the
  // context's selected list.
  QTest::mouseClick(page.lb->viewport(), Qt::LeftButton, {}, line.center());
  QTest::mouseDClick(page.lb->viewport(), Qt::LeftButton, {}, line.center());
  ASSERT_EQ(context.selected.size(), 1u);
  EXPECT_EQ(context.selected[0], &Table("MAILBOX(3)"));
}

TEST_F(SimplePagesTest, TablesTakeTheirPagesAndOthersTheEmptyOne) {
  // The root and the menus group share the list page, the extension groups have their own page,
  // and the clock falls back to the empty page.
  EXPECT_EQ(pages.PageFor(*db->root), &pages.Base());
  EXPECT_EQ(pages.PageFor(*db->menus), &pages.Base());
  EXPECT_EQ(pages.PageFor(*db->extTable), &pages.ExtTable());
  EXPECT_EQ(pages.PageFor(Table("MENU(0)")), &pages.Menu());
  EXPECT_EQ(pages.PageFor(*db->clock), &pages.Empty());

  // Showing a second table hides the first table's page, so only the empty page stays visible.
  Show(*db->root);
  Show(*db->clock);
  EXPECT_FALSE(pages.Base().isVisible());
  EXPECT_TRUE(pages.Empty().isVisible());
}

TEST_F(SimplePagesTest, ExtensionGroupsEmptyADashOnEntryAndTypeOverSelections) {
  KT_TABLE& groups = *db->extTable;
  Show(groups);
  Ted_exttable& page = pages.ExtTable();
  // The line edits are found inside the group box's inner widget, one per record of the table.
  const auto edits = page.gb1->widget()->findChildren<QLineEdit*>();
  ASSERT_EQ(int(edits.size()), groups.RecordCount());
  QLineEdit* first = edits[0];
  QLineEdit* second = edits[1];
  EXPECT_EQ(first->text(), QStringLiteral("-"));

  // Entering a field that shows "-" empties it; leaving it empty puts "-" back without storing a
  // change or marking the table.
  FocusOn(first);
  EXPECT_EQ(first->text(), QString());
  FocusOn(second);  // left empty: the default again
  EXPECT_EQ(first->text(), QStringLiteral("-"));
  EXPECT_EQ(groups.RecordAt(0)->GetValue(), "-");
  EXPECT_EQ(groups.State(), KT_TABLE::kStateNotMarked);

  second->clear();
  // Once the range has reached its full length, a further digit is refused.
  Type(second, QStringLiteral("100-199"));
  EXPECT_EQ(second->text(), QStringLiteral("100-199"));  // the range's length is full
  Type(second, QStringLiteral("9"));
  EXPECT_EQ(second->text(), QStringLiteral("100-199"));
  // A digit typed over a one-character selection replaces it, so the selected 9 becomes 5.
  second->setSelection(5, 1);
  Type(second, QStringLiteral("5"));
  EXPECT_EQ(second->text(), QStringLiteral("100-159"));
  // The value is stored on leaving the field, which also marks the table and the tree's root as
  // modified.
  FocusOn(first);
  EXPECT_EQ(groups.RecordAt(1)->GetValue(), "100-159");
  EXPECT_EQ(groups.State(), KT_TABLE::kStateModified);
  EXPECT_TRUE(tree.rootModified);

  second->setFocus();
  second->clear();
  // A reversed range is refused on leaving: one message is shown, focus returns to the field and
  // the last stored range comes back.
  Type(second, QStringLiteral("199-100"));
  FocusOn(first);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find("Недопустимый диапазон"), std::string::npos);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(second->text(), QStringLiteral("100-159"));
}

}  // namespace
}  // namespace quillon
