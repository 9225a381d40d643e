/*
 * Tests KT_TABLE and KT_TABLE_OBJECT. Records are looked up by key, ignoring letter case including
 * Cyrillic, and the first match wins. A table's description gains the Desc record once that record
 * has a value, and only visible object and list tables are listed as children or get tree nodes.
 * Marking spreads down to descendants and back up through parents, with states numbered 1 for not
 * marked, 2 for marked and 3 for mixed. Each node is reported to the observer, and the root
 * reports "modified" while above marked. A table that never got a node does not propagate.
 */
#include "model/kt_table.h"

#include <gtest/gtest.h>

#include "model/kt_action.h"
#include "table_tree_fixture.h"

namespace quillon {
namespace {

using testing::RecordingObserver;
using testing::TableTree;
using Events = std::vector<std::string>;

// Collects table names so a list of tree children compares as one vector.
std::vector<std::string> Names(const std::vector<KT_TABLE*>& tables) {
  std::vector<std::string> names;
  for (const KT_TABLE* table : tables) names.push_back(table->GetName());
  return names;
}

TEST(TableRecords, KeysIgnoreLetterCaseCyrillicIncludedAndTheFirstMatchWins) {
  KT_TABLE_OBJECT table("T", "t", "1", nullptr);
  // AddField lists the record under its own name; AddRecord, next, takes an explicit key that may
  // differ from the name.
  table.AddField(std::make_unique<KT_STR>(5, "a"), "Имя", "01", "первое");
  table.AddRecord("имЯ", std::make_unique<KT_RECORD>(std::make_unique<KT_STR>(5, "b"), "Other", "02", "второе"));
  table.AddField(std::make_unique<KT_STR>(5, "c"), "Desc", "03", "описание");

  // "иМЯ" matches both "Имя" at index 0 and "имЯ" at index 1; the earlier one wins.
  EXPECT_EQ(table.FindRecord("иМЯ")->Description(), "первое");
  EXPECT_EQ(table.IndexOf("ИМЯ"), 0);
  EXPECT_EQ(table.FindRecord("desc")->Code(), "03");
  EXPECT_EQ(table.FindRecord("нет"), nullptr);
  EXPECT_EQ(table.IndexOf("нет"), -1);
  EXPECT_EQ(table.RecordAt(1)->Name(), "Other");  // listed under a key other than its name
  EXPECT_EQ(table.KeyAt(1), "имЯ");
  // An out-of-range index gives a null record from RecordAt, while KeyAt(-1) gives "0".
  EXPECT_EQ(table.RecordAt(-1), nullptr);
  EXPECT_EQ(table.RecordAt(3), nullptr);
  EXPECT_EQ(table.KeyAt(-1), "0");
  EXPECT_EQ(table.RecordCount(), 3);
  EXPECT_EQ(table.RecordAt(2)->Table(), &table);
}

TEST(TableRecords, DescriptionFollowsTheDescRecord) {
  KT_TABLE_OBJECT menu("MENU(3)", "меню 3", "503", nullptr);
  EXPECT_EQ(menu.GetDescription(), "меню 3");
  KT_RECORD& desc = menu.AddField(std::make_unique<KT_STR>(20, ""), "Desc", "01", "Описание");
  // An empty Desc record leaves the description as it was; only a value appends " : " and the
  // text.
  EXPECT_EQ(menu.GetDescription(), "меню 3");
  desc.Value().SetValue("Главное");
  EXPECT_EQ(menu.GetDescription(), "меню 3 : Главное");
}

TEST(TableRecords, ADefaultTableAndASubTableRecord) {
  // A default table has placeholder texts, starts not marked and is visible.
  KT_TABLE table;
  EXPECT_EQ(table.GetName(), "table name");
  EXPECT_EQ(table.GetDescription(), "table description");
  EXPECT_EQ(table.GetValue(), "table value");
  EXPECT_EQ(table.State(), KT_TABLE::kStateNotMarked);
  EXPECT_TRUE(table.IsVisible());

  TableTree tree;
  // A record for a sub-table carries that table itself as its value.
  const KT_RECORD& record = *tree.root->FindRecord("L");
  EXPECT_EQ(record.Name(), "L");
  EXPECT_EQ(record.Code(), "3XX");
  EXPECT_EQ(record.Description(), "список");
  EXPECT_EQ(&record.Value(), tree.list);
}

TEST(TableRecords, VisibleChildrenAreListedWithTheirCurrentCaptions) {
  TableTree tree;
  // The list starts with a stale entry to show that listing replaces its contents rather than
  // appending.
  RecordList list{{"stale", nullptr}};
  tree.root->ListVisibleChildren(list);
  ASSERT_EQ(list.size(), 2u);  // H is hidden
  EXPECT_EQ(list[0].text, "таблица A");
  EXPECT_EQ(list[0].record, tree.root->RecordAt(0));
  EXPECT_EQ(list[1].text, "список");

  tree.a->ListVisibleChildren(list);
  EXPECT_TRUE(list.empty());  // plain values are no children
}

TEST(TableTree, OnlyVisibleObjectAndListTablesGetNodes) {
  TableTree tree;
  // An actions table and a plain KT_TABLE are added, but neither gets a node below.
  tree.root->AddTable(std::make_unique<KT_ACTIONS>("ACTION_IGNORE", true, true));
  tree.root->AddTable(std::make_unique<KT_TABLE>("PLAIN", "plain", "9", nullptr));
  RecordingObserver observer;
  tree.root->ShowAsTreeRoot(&observer);

  EXPECT_EQ(Names(tree.root->TreeChildren()), (std::vector<std::string>{"A", "L"}));
  EXPECT_EQ(Names(tree.list->TreeChildren()), (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(tree.l2->TreeParent(), tree.list);
  EXPECT_FALSE(tree.hidden->InTree());
  // Nodes are reported depth first, each with state 1.
  EXPECT_EQ(observer.events, (Events{"image KT_BASE 1", "image A 1", "image L 1", "image L1 1", "image L2 1"}));

  // Showing the hidden table and rebuilding adds it; hiding the list removes it with its children.
  tree.hidden->SetVisible(true);
  // Visibility changes take effect only when BuildTree runs again.
  tree.list->SetVisible(false);
  tree.root->BuildTree();
  EXPECT_EQ(Names(tree.root->TreeChildren()), (std::vector<std::string>{"A", "H"}));
  EXPECT_FALSE(tree.list->InTree());
  EXPECT_FALSE(tree.l1->InTree());
  EXPECT_EQ(tree.l1->TreeParent(), nullptr);
}

TEST(TableTree, MarkingGoesDownAndUpTheTree) {
  struct Step {
    const char* toggle;
    std::vector<int> statesRootALL1L2;  // root, A, L, L1, L2 after the step
  };
  // Toggling a table sets it and its descendants, and each parent then becomes marked or not
  // marked when all its children agree and mixed otherwise; the last step clears L and its leaves
  // while A stays marked.
  const Step steps[] = {
      {"L1", {3, 1, 3, 2, 1}},  // one leaf marked: its list and the root are mixed
      {"L2", {3, 1, 2, 2, 2}},  // both leaves marked: the list is marked
      {"A", {2, 2, 2, 2, 2}},   // everything marked
      {"KT_BASE", {1, 1, 1, 1, 1}}, {"KT_BASE", {2, 2, 2, 2, 2}}, {"L", {3, 2, 1, 1, 1}},
  };
  TableTree tree;
  RecordingObserver observer;
  tree.root->ShowAsTreeRoot(&observer);
  // Finds the table to toggle by name among the five shown tables.
  const auto byName = [&](const std::string& name) -> KT_TABLE* {
    for (KT_TABLE* t : {static_cast<KT_TABLE*>(tree.root.get()), tree.a, tree.list, tree.l1, tree.l2}) {
      if (t->GetName() == name) return t;
    }
    return nullptr;
  };
  for (const Step& step : steps) {
    byName(step.toggle)->ToggleMark();
    const std::vector<int> states{tree.root->State(), tree.a->State(), tree.list->State(), tree.l1->State(),
                                  tree.l2->State()};
    EXPECT_EQ(states, step.statesRootALL1L2) << "after toggling " << step.toggle;
  }
}

TEST(TableTree, AModifiedTableTogglesToUnmarkedWithItsDescendants) {
  TableTree tree;
  RecordingObserver observer;
  tree.root->ShowAsTreeRoot(&observer);
  tree.l1->ToggleMark();
  tree.l1->FindRecord("Code")->SetValue("99");
  tree.l2->FindRecord("Code")->SetValue("98");
  // Both leaves are modified, so the list counts as modified too.
  ASSERT_EQ(tree.list->State(), KT_TABLE::kStateModified);

  // Toggling a modified table clears it with its descendants, and the root follows back to not
  // marked.
  tree.list->ToggleMark();
  EXPECT_EQ(tree.list->State(), KT_TABLE::kStateNotMarked);
  EXPECT_EQ(tree.l1->State(), KT_TABLE::kStateNotMarked);
  EXPECT_EQ(tree.l2->State(), KT_TABLE::kStateNotMarked);
  EXPECT_EQ(tree.root->State(), KT_TABLE::kStateNotMarked);
}

TEST(TableTree, TheRootReportsEveryUpdateAboveMarked) {
  TableTree tree;
  RecordingObserver observer;
  tree.root->ShowAsTreeRoot(&observer);
  // Only states above marked, such as mixed, make the root report "modified".
  tree.root->ToggleMark();  // state 2: marked is not a modification
  EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "modified"), 0);
  tree.a->ToggleMark();  // root becomes mixed
  EXPECT_EQ(observer.events.back(), "modified");
}

TEST(TableTree, ATableWithoutANodeDoesNotPropagate) {
  TableTree tree;  // never shown
  // Without nodes the change stays in L1, and toggling the root does not reach A.
  tree.l1->FindRecord("Code")->SetValue("55");
  EXPECT_EQ(tree.l1->State(), KT_TABLE::kStateModified);
  EXPECT_EQ(tree.list->State(), KT_TABLE::kStateNotMarked);
  tree.root->ToggleMark();
  EXPECT_EQ(tree.a->State(), KT_TABLE::kStateNotMarked);
}

TEST(TableTree, DestroyingTablesLeavesNoDanglingNodes) {
  TableTree tree;
  RecordingObserver observer;
  tree.root->ShowAsTreeRoot(&observer);
  // A table taken out of the tree is no longer among its parent's nodes, nor are its children in the tree.
  tree.list->RemoveFromTree();
  EXPECT_EQ(Names(tree.root->TreeChildren()), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(tree.l1->InTree());
  tree.root.reset();  // under ASan: no access to freed tables
}

}  // namespace
}  // namespace quillon
