#pragma once
// The database tree. Its items expand and collapse only when the program says so: the expand button,
// the Left and Right keys and the program's own calls, each inside a TreeUpdating scope. Double clicks,
// the +/-/* keys and automatic expansion do nothing. A press on an item's state image or Space on the
// current item asks for the item's mark to be toggled.

#include <QTreeWidget>

namespace quillon {

class DatabaseTreeView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit DatabaseTreeView(QWidget* parent = nullptr);

  bool TreeUpdating() const { return treeUpdating_; }

  // Expands or collapses item as the program (not the control) decides.
  void SetItemExpanded(QTreeWidgetItem* item, bool expanded);
  void ToggleItemExpanded(QTreeWidgetItem* item);
  // Makes item current, expanding its ancestors so that it can be seen.
  void SelectItem(QTreeWidgetItem* item);

  // Where the item's state image is drawn, in viewport coordinates.
  QRect StateImageRect(QTreeWidgetItem* item) const;
  // Where the item's expand button is drawn, in viewport coordinates.
  QRect ExpandButtonRect(QTreeWidgetItem* item) const;

  // Sets or clears TreeUpdating for its lifetime.
  class UpdatingScope {
   public:
    explicit UpdatingScope(DatabaseTreeView& view) : view_(view), previous_(view.treeUpdating_) {
      view_.treeUpdating_ = true;
    }
    ~UpdatingScope() { view_.treeUpdating_ = previous_; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

   private:
    DatabaseTreeView& view_;
    bool previous_;
  };

 signals:
  void markRequested(QTreeWidgetItem* item);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RefuseUnrequestedChange(const QModelIndex& index, bool expanded);

  bool treeUpdating_ = false;
};

}  // namespace quillon
