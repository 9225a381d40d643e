/*
 * A tree widget in which any expansion or collapse made outside an UpdatingScope is undone at
 * once. The program's calls and the mouse and key events this class handles open a scope, so their
 * changes stand; any other change Qt makes is caught through the expanded and collapsed signals
 * and reversed by RefuseUnrequestedChange. Presses on an item's icon and Space emit markRequested
 * and leave the marking to whoever listens.
 */
#include "shell/database_tree_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quillon {

DatabaseTreeView::DatabaseTreeView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("kt_treeview"));
  setColumnCount(1);
  setHeaderHidden(true);
  setIndentation(19);
  setIconSize(QSize(16, 16));
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(false);
  // The control itself may never expand or collapse anything; the program does it explicitly.
  setItemsExpandable(false);
  setAutoExpandDelay(-1);
  // These signals come after the change is made, so refusing means setting the opposite state
  // again.
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { RefuseUnrequestedChange(index, true); });
  connect(this, &QTreeView::collapsed, this,
          [this](const QModelIndex& index) { RefuseUnrequestedChange(index, false); });
}

void DatabaseTreeView::RefuseUnrequestedChange(const QModelIndex& index, bool expanded) {
  // The reversal runs inside its own scope, so the opposite signal it triggers returns here
  // instead of reversing it back without end.
  if (treeUpdating_) return;
  UpdatingScope updating(*this);
  setExpanded(index, !expanded);
}

void DatabaseTreeView::SetItemExpanded(QTreeWidgetItem* item, bool expanded) {
  if (!item) return;
  // The scope restores the earlier flag, so nested scopes keep TreeUpdating set until the
  // outermost one ends.
  UpdatingScope updating(*this);
  item->setExpanded(expanded);
}

void DatabaseTreeView::ToggleItemExpanded(QTreeWidgetItem* item) {
  if (item) SetItemExpanded(item, !item->isExpanded());
}

void DatabaseTreeView::SelectItem(QTreeWidgetItem* item) {
  if (!item) return;
  UpdatingScope updating(*this);
  // Ancestors are opened inside the scope, so these expansions are not reversed.
  for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
  setCurrentItem(item);
  scrollToItem(item);
}

QRect DatabaseTreeView::StateImageRect(QTreeWidgetItem* item) const {
  // An item without an icon has no state image; the empty rectangle contains no point, so no press
  // hits it.
  if (!item || item->icon(0).isNull()) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex index = indexFromItem(item);
  option.rect = visualRect(index);
  // The option is filled as for painting, with icon, text and icon size, so the style places the
  // decoration where it is drawn.
  option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
  option.icon = item->icon(0);
  option.text = item->text(0);
  option.decorationSize = iconSize();
  return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

QRect DatabaseTreeView::ExpandButtonRect(QTreeWidgetItem* item) const {
  if (!item) return {};
  const QRect row = visualRect(indexFromItem(item));
  // The button is taken as the one indentation to the left of the row: with indentation 19 and a
  // row starting at x 57, it spans x 38 to 56.
  return QRect(row.left() - indentation(), row.top(), indentation(), row.height());
}

void DatabaseTreeView::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(position);
  if (item && event->button() == Qt::LeftButton) {
    // Only items with children react; the press is taken whole, so the item is not selected.
    if (item->childCount() > 0 && ExpandButtonRect(item).contains(position)) {
      ToggleItemExpanded(item);
      return;
    }
    if (StateImageRect(item).contains(position)) {
      // The base handler runs first so the item becomes current before the mark is asked for.
      QTreeWidget::mousePressEvent(event);
      emit markRequested(item);
      return;
    }
  }
  QTreeWidget::mousePressEvent(event);
}

void DatabaseTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click only selects; it never expands or collapses.
  QTreeWidget::mousePressEvent(event);
}

void DatabaseTreeView::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* current = currentItem();
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Both keys toggle instead of expanding or collapsing by direction; with no current item
      // nothing happens.
      ToggleItemExpanded(current);
      return;
    case Qt::Key_Space:
      if (current) emit markRequested(current);
      return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Asterisk:
      // These keys are swallowed so the base class cannot expand or collapse by them.
      return;
    default:
      QTreeWidget::keyPressEvent(event);
  }
}

}  // namespace quillon
