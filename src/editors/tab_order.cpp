#include "editors/tab_order.h"

#include <QEvent>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace quillon {

namespace {

// Widgets whose children are read in turn; the children of other widgets (the edit inside a spin
// box, the viewport of a list) belong to them.
bool IsPanel(const QWidget* widget) {
  const QString kind = QString::fromLatin1(widget->metaObject()->className());
  return widget->layout() != nullptr || kind == QLatin1String("QWidget") || kind == QLatin1String("QGroupBox") ||
         kind == QLatin1String("QStackedWidget") || kind == QLatin1String("QTabWidget");
}

bool IsControl(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
}

void CollectInReadingOrder(const QWidget* panel, const QWidget* root, std::vector<QWidget*>& order) {
  std::vector<QWidget*> children;
  for (QObject* child : panel->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow() && widget->isVisibleTo(root)) children.push_back(widget);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
  std::vector<std::vector<QWidget*>> rows;
  for (QWidget* widget : children) {
    // On the row when its middle lies within the height of the row's first widget.
    if (!rows.empty() && widget->geometry().center().y() <= rows.back().front()->geometry().bottom()) {
      rows.back().push_back(widget);
    } else {
      rows.push_back({widget});
    }
  }
  for (std::vector<QWidget*>& row : rows) {
    std::stable_sort(row.begin(), row.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().left() < b->geometry().left(); });
    for (QWidget* widget : row) {
      if (IsControl(widget) && !IsPanel(widget)) {
        order.push_back(widget);
      } else if (IsPanel(widget)) {
        CollectInReadingOrder(widget, root, order);
      }
    }
  }
}

class ReadingOrderKeeper : public QObject {
 public:
  explicit ReadingOrderKeeper(QWidget* root) : QObject(root), root_(root) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // Pages of tab controls made since the last look are watched too: they are laid out only when shown.
      for (QTabWidget* tabs : root_->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
          QWidget* page = tabs->widget(i);
          if (page && !page->property("quillonReadingOrder").toBool()) {
            page->setProperty("quillonReadingOrder", true);
            page->installEventFilter(this);
          }
        }
      }
      // The whole window: a page's controls go between the tab bar and what follows the tab control.
      OrderTabsByPosition(root_);
    }
    return false;
  }

 private:
  QWidget* root_;
};

}  // namespace

void OrderTabsByPosition(QWidget* root) {
  std::vector<QWidget*> order;
  CollectInReadingOrder(root, root, order);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void KeepTabsInReadingOrder(QWidget* root) {
  if (root->property("quillonReadingOrder").toBool()) return;
  root->setProperty("quillonReadingOrder", true);
  root->installEventFilter(new ReadingOrderKeeper(root));
}

}  // namespace quillon
