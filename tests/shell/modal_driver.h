#pragma once
// Drives the next modal window from the event loop that shows it: waits until a modal widget is up,
// then runs the action on it (typically a click on one of its buttons).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quillon::testing {

inline void WhenModalShown(std::function<void(QWidget&)> action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(*modal);
  });
  timer->start();
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace quillon::testing
