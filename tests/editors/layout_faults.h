#pragma once
// Finds what a user would see as broken in a laid-out window: a visible control cut off by its parent,
// squeezed below the size its text needs, or drawn over a sibling.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

#include "editors/player_buttons.h"
#include "editors/tkt_editor.h"
#include "editors/voice_file_field.h"

namespace quillon::testing {

// Widgets whose children are laid out by the window (the children of other widgets belong to them).
inline bool IsLayoutContainer(const QWidget* widget) {
  const QString kind = QString::fromLatin1(widget->metaObject()->className());
  for (const char* container :
       {"QWidget", "QGroupBox", "QStackedWidget", "QTabWidget", "QStatusBar", "QSplitter", "QDialog", "QToolBar"}) {
    if (kind == QLatin1String(container)) return true;
  }
  return qobject_cast<const TKT_EDITOR*>(widget) || qobject_cast<const VoiceFileField*>(widget) ||
         qobject_cast<const PlayerButtons*>(widget);
}

// Whether the widget shows its whole text.
inline bool ShowsItsText(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->wordWrap()) return label->height() >= label->heightForWidth(label->width());
    return label->width() >= label->sizeHint().width();
  }
  if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget)) {
    return widget->width() >= widget->minimumSizeHint().width() &&
           widget->height() >= widget->minimumSizeHint().height();
  }
  return widget->height() >= widget->minimumSizeHint().height();
}

inline QString NameOf(const QWidget* widget) {
  QString name = widget->objectName();
  if (name.isEmpty()) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) name = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) name = button->text();
  }
  return QString::fromLatin1(widget->metaObject()->className()) + " '" + name + "'";
}

// Appends a line per fault found among parent's visible children (and theirs, for containers).
inline void CollectLayoutFaults(const QWidget* parent, const QWidget* window, QStringList& faults) {
  std::vector<const QWidget*> shown;
  for (const QObject* child : parent->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (!widget || widget->isWindow() || !widget->isVisibleTo(window)) continue;
    shown.push_back(widget);
    if (!parent->rect().contains(widget->geometry())) faults << NameOf(widget) + " sticks out of " + NameOf(parent);
    if (!ShowsItsText(widget)) faults << NameOf(widget) + " is squeezed";
    if (IsLayoutContainer(widget)) CollectLayoutFaults(widget, window, faults);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      // A splitter's handle reaches over its neighbours by design, to be easier to grab.
      if (shown[i]->inherits("QSplitterHandle") || shown[j]->inherits("QSplitterHandle")) continue;
      if (shown[i]->geometry().intersects(shown[j]->geometry())) {
        faults << NameOf(shown[i]) + " overlaps " + NameOf(shown[j]);
      }
    }
  }
}

// The controls Tab reaches inside container, in reading order: each container's children top to
// bottom and, on one row, left to right, a nested container read whole where it stands.
inline void CollectVisualOrder(const QWidget* container, const QWidget* window, std::vector<QWidget*>& order) {
  std::vector<QWidget*> children;
  for (QObject* child : container->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow() && widget->isVisibleTo(window)) children.push_back(widget);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
  std::vector<std::vector<QWidget*>> rows;
  for (QWidget* widget : children) {
    // Same row: its middle lies within the height of the row's first control.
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
      if (IsLayoutContainer(widget)) {
        CollectVisualOrder(widget, window, order);
      } else if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
        order.push_back(widget);
      }
    }
  }
}

// The controls of expected in the order Tab visits them, from the first of them.
inline std::vector<QWidget*> TabChain(const std::vector<QWidget*>& expected) {
  std::vector<QWidget*> chain;
  if (expected.empty()) return chain;
  const std::set<QWidget*> members(expected.begin(), expected.end());
  std::set<QWidget*> seen;
  QWidget* widget = expected.front();
  for (int step = 0; step < 10000 && chain.size() < expected.size(); ++step) {
    if (members.count(widget) && seen.insert(widget).second) chain.push_back(widget);
    widget = widget->nextInFocusChain();
    if (widget == expected.front()) break;
  }
  return chain;
}

// Empty when Tab visits the controls inside container in reading order; else both orders.
inline QString TabOrderFault(const QWidget* container, const QWidget* window) {
  std::vector<QWidget*> expected;
  CollectVisualOrder(container, window, expected);
  const std::vector<QWidget*> chain = TabChain(expected);
  if (chain == expected) return QString();
  QStringList seen;
  QStringList wanted;
  for (const QWidget* widget : chain) seen << NameOf(widget);
  for (const QWidget* widget : expected) wanted << NameOf(widget);
  return QStringLiteral("Tab visits ") + seen.join(QStringLiteral(", ")) + QStringLiteral("\nreading order is ") +
         wanted.join(QStringLiteral(", "));
}

}  // namespace quillon::testing
