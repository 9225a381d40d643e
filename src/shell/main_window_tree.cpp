// The database tree of the main window: nodes for the tables, their state images and captions, the
// selection that shows a table's page, and marking.
#include <QTreeWidgetItem>
#include <any>
#include <unordered_set>

#include "model/kt_table.h"
#include "schema/database.h"
#include "shell/database_tree_view.h"
#include "shell/main_window.h"
#include "shell/pictures.h"

namespace quillon {
namespace {

// Column-0 role that holds the item's KT_TABLE pointer as void*, separate from the text roles.
constexpr int kTableRole = Qt::UserRole + 1;

}  // namespace

// A null item, or one with no pointer stored, gives nullptr.
KT_TABLE* Tfrm_main::TableOf(const QTreeWidgetItem* item) {
  return item ? static_cast<KT_TABLE*>(item->data(0, kTableRole).value<void*>()) : nullptr;
}

// items_ maps each table shown in the tree to its item; after ClearTree every table gives nullptr.
QTreeWidgetItem* Tfrm_main::ItemOf(const KT_TABLE& table) const {
  const auto found = items_.find(&table);
  return found == items_.end() ? nullptr : found->second;
}

// The tree panel is narrow: a caption cut off at its edge can still be read whole in the tool tip.
void Tfrm_main::SetItemCaption(QTreeWidgetItem& item, const KT_TABLE& table) {
  const QString caption = QString::fromStdString(table.GetDescription());
  item.setText(0, caption);
  item.setToolTip(0, caption);
}

QTreeWidgetItem* Tfrm_main::MakeTreeItem(KT_TABLE& table, QTreeWidgetItem* parent) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(kt_treeview);
  SetItemCaption(*item, table);
  item->setData(0, kTableRole, QVariant::fromValue(static_cast<void*>(&table)));
  item->setIcon(0, stateIcons_(table.State()));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // Registering here is what lets ItemOf, and with it the icon and caption updates, find the item.
  items_[&table] = item;
  return item;
}

void Tfrm_main::AddTreeItems(KT_TABLE& table, QTreeWidgetItem* item) {
  // Depth first: each child's item is made under item before that child's own children are added.
  for (KT_TABLE* child : table.TreeChildren()) AddTreeItems(*child, MakeTreeItem(*child, item));
}

void Tfrm_main::ShowDatabase() {
  if (!database_) return;
  KT_TABLE& root = *database_->root;
  // The root item is already in items_ before ShowAsTreeRoot runs, so ItemOf finds it from then
  // on.
  QTreeWidgetItem* rootItem = MakeTreeItem(root, nullptr);
  root.ShowAsTreeRoot(this);
  AddTreeItems(root, rootItem);
  kt_treeview->SelectItem(rootItem);
  kt_treeview->SetItemExpanded(rootItem, true);
}

void Tfrm_main::ClearTree() {
  if (shownTable_) {
    // shownTable_ is already null while HideEditor runs.
    KT_TABLE* leaving = std::exchange(shownTable_, nullptr);
    leaving->HideEditor();
  }
  {
    // The tree view's signals are blocked while its items are deleted, so no change of current
    // item is reported for items about to vanish.
    const QSignalBlocker quiet(kt_treeview);
    kt_treeview->clear();
  }
  // items_ held pointers to the deleted items, so it is emptied before anything can look them up.
  items_.clear();
  if (database_ && database_->root) database_->root->RemoveFromTree();
}

void Tfrm_main::RefreshTree() {
  if (!database_) return;
  KT_TABLE* selected = shownTable_;
  // Expansion and selection are remembered by table, since every item is rebuilt. A table left
  // without an item after the rebuild is skipped.
  std::unordered_set<const KT_TABLE*> expanded;
  for (const auto& [table, item] : items_) {
    if (item->isExpanded()) expanded.insert(table);
  }
  ClearTree();
  KT_TABLE& root = *database_->root;
  QTreeWidgetItem* rootItem = MakeTreeItem(root, nullptr);
  root.ShowAsTreeRoot(this);
  AddTreeItems(root, rootItem);
  for (const auto& [table, item] : items_) {
    if (expanded.contains(table)) kt_treeview->SetItemExpanded(item, true);
  }
  if (selected && ItemOf(*selected)) kt_treeview->SelectItem(ItemOf(*selected));
}

void Tfrm_main::SelectTable(KT_TABLE& table) {
  if (QTreeWidgetItem* item = ItemOf(table)) kt_treeview->SelectItem(item);
}

void Tfrm_main::CurrentItemChanged(QTreeWidgetItem* current) {
  KT_TABLE* table = TableOf(current);
  // Reselecting the table already shown leaves its editor as it is.
  if (table == shownTable_) return;
  if (shownTable_) {
    KT_TABLE* leaving = std::exchange(shownTable_, nullptr);
    leaving->HideEditor();
  }
  shownTable_ = table;
  if (table) table->ShowEditor(std::any(pnl_editor), std::any(static_cast<QWidget*>(this)));
}

void Tfrm_main::StateImageChanged(KT_TABLE& table) {
  if (QTreeWidgetItem* item = ItemOf(table)) item->setIcon(0, stateIcons_(table.State()));
}

void Tfrm_main::CaptionChanged(KT_TABLE& table) {
  if (QTreeWidgetItem* item = ItemOf(table)) SetItemCaption(*item, table);
}

void Tfrm_main::RootModified(KT_TABLE&) {
  // Any change reported for the root marks the database Modified and keeps the connection state.
  SetShellState(ShellState::Modified, connected_);
}

}  // namespace quillon
