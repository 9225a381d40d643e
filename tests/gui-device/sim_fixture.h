#pragma once
// The transfer window on a real pseudo-terminal with rm72x-sim behind it, a scripted prompt in place
// of the dialog boxes, and a driver that acts on the modal window while it runs.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "devicelink/scripted_prompt.h"
#include "model/device_configuration.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "schema/database.h"
#include "shell/application_device_ports.h"
#include "shell/demo_device.h"
#include "shell/frm_read.h"

namespace quillon::test {

// Runs each step once its condition holds, in order, while the modal window's loop runs. A scenario
// that does not finish within its limit closes every modal window so that the test fails instead of
// hanging.
class Scenario {
 public:
  explicit Scenario(int limitMs = 30000) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
    limit_.setSingleShot(true);
    QObject::connect(&limit_, &QTimer::timeout, [this] {
      timedOut = true;
      while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    limit_.start(limitMs);
  }
  Scenario& When(std::function<bool()> condition, std::function<void()> action) {
    steps_.push_back({std::move(condition), std::move(action)});
    return *this;
  }
  Scenario& Then(std::function<void()> action) {
    return When([] { return true; }, std::move(action));
  }
  bool Done() const { return steps_.empty(); }
  bool timedOut = false;

 private:
  void Poll() {
    if (running_) return;  // a step that waits for the device runs the loop again
    while (!steps_.empty() && steps_.front().first()) {
      auto action = std::move(steps_.front().second);
      steps_.pop_front();
      running_ = true;
      action();
      running_ = false;
    }
  }
  std::deque<std::pair<std::function<bool()>, std::function<void()>>> steps_;
  QTimer timer_;
  QTimer limit_;
  bool running_ = false;
};

// A widget of a window, found by its object name; the test fails when there is none.
template <typename T>
T* Widget(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

inline QPushButton* Button(QWidget& window, const char* name) {
  return Widget<QPushButton>(window, name);
}

// The diagnostics filter's boxes of the lines, "PortBox1" upwards.
inline std::vector<QCheckBox*> PortBoxes(QWidget& window) {
  std::vector<QCheckBox*> boxes;
  while (auto* box = window.findChild<QCheckBox*>(QStringLiteral("PortBox%1").arg(boxes.size() + 1))) {
    boxes.push_back(box);
  }
  return boxes;
}

inline void Click(QPushButton* button) {
  // Clicked from a fresh event so that a click that starts a wait does not block the scenario.
  QTimer::singleShot(0, button, [button] { button->click(); });
}

// A firmware image of the configuration's file pattern in folder; its path.
inline QString WriteFirmwareImage(const QString& folder, const QByteArray& content) {
  const QString image = folder + QStringLiteral("/rm72xusbe-2.0.bin");
  QFile file(image);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return image;
}

struct SimDevice {
  explicit SimDevice(const QStringList& simulatorArguments = {}) {
    QString error;
    started = demo.Start(&error, simulatorArguments);
    EXPECT_TRUE(started) << error.toStdString();
    ports.beforeAdapterPoll = [this] { demo.OnAdapterPoll(); };
    window = std::make_unique<Tfrm_read>(port, pump, ports);
    window->Session().SetPrompt(&prompt);
  }

  DemoDevice demo;
  QtSerialPort port;
  QtEventPump pump;
  ApplicationDevicePorts ports;
  ScriptedPrompt prompt;
  std::unique_ptr<Tfrm_read> window;
  bool started = false;
};

}  // namespace quillon::test
