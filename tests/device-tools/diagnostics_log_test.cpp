/*
 * Drives DiagnosticsLog against a scripted service menu on the fixture's line, then checks what
 * reaches the log view, the prompt and the wire. ServiceMenu answers each write the log sends: the
 * login line, the service password, the menu choices that start and stop the stream, and the exit
 * choice. RecordingLogView keeps every line and pause state the log reports. Its onLine hook lets
 * a test press a button partway through the stream. Each test builds a fresh fixture, attaches the
 * menu before constructing the log, and runs Start to its result.
 */
#include "devicelink/diagnostics_log.h"

#include <gtest/gtest.h>

#include "device_fixture.h"

namespace quillon::test {
namespace {

const std::string kTime = "12.03.24 08:00:01";
// Expected when the device gives no answer, either to the login line or to the exit choice.
const std::string kNoDialogue = "error: Ошибка связи с устройством. Проверьте подключение.";

class RecordingLogView final : public LogView {
 public:
  std::vector<std::string> lines;
  std::vector<bool> pauseStates;
  bool busy = false;
  std::function<void()> onLine;

  void AddLogLine(std::string_view deviceText) override {
    lines.emplace_back(deviceText);
    // The hook runs after the line is stored, so a check of lines.size() inside it already counts
    // this line.
    if (onLine) onLine();
  }
  void SetPauseEnabled(bool enabled) override { pauseStates.push_back(enabled); }
  void SetBusyCursor(bool value) override { busy = value; }
};

// The device's service menu with its log stream. Messages follow every 100 ms while streaming, with
// noise between them and split over two arrivals.
struct ServiceMenu {
  bool answersLogin = true;
  bool echoesExit = true;
  bool streaming = false;

  void Attach(DeviceFixture& f) {
    // Each write is matched as one whole string, so a write with other bytes, or split
    // differently, gets no answer.
    f.link.onWrite = [this, &f](const std::string& bytes) {
      if (bytes == "6\r quit\r" && answersLogin) f.link.Deliver("\r\nPassword: ", 10);
      if (bytes == "mubo\r") f.link.Deliver("\r\n1. Log\r\n3. Stop\r\n6. Exit\r\nYour choice: ", 10);
      if (bytes == "1\r") {
        // The first message arrives glued to the echo and the menu prompt, so the log has to find
        // it by its braces, not by line starts.
        f.link.Deliver("1\r\nYour choice: {I -1 " + kTime + " log on}", 10);
        streaming = true;
        for (int i = 1; i <= 50; ++i) {
          // Message i is scheduled at 100*i ms. The streaming check lets the 3\r choice silence
          // the ones still pending.
          f.link.At(100 * i, [this, &f, i] {
            if (!streaming) return;
            const std::string message =
                "{C " + std::to_string(i % 3) + " " + kTime + " call " + std::to_string(i) + "}";
            // The cut at 9 characters falls inside the timestamp. For i = 1 the first half is "{C
            // 1 12.0" after two noise bytes, and the rest follows 5 ms later.
            f.link.Deliver("~~" + message.substr(0, 9), 0);
            f.link.Deliver(message.substr(9) + "\r\n", 5);
          });
        }
      }
      if (bytes == "3\r") {
        streaming = false;
        f.link.Deliver("3\r\n1. Log\r\n3. Stop\r\n6. Exit\r\nYour choice: ", 10);
      }
      if (bytes == "6\r" && echoesExit) f.link.Deliver("6\r\n", 10);
    };
  }
};

TEST(DiagnosticsLogTest, StreamsMessagesUntilStopAndLeavesTheMenu) {
  DeviceFixture f;
  RecordingLogView view;
  ServiceMenu menu;
  menu.Attach(f);
  DiagnosticsLog log(f.session, f.ports, view);
  view.onLine = [&] {
    // Pausing on the fourth line, the log-on line plus three calls, fixes exactly which lines the
    // view should end up with.
    if (view.lines.size() == 4) log.PressPause();
  };

  EXPECT_EQ(log.Start(), LogSessionResult::Paused);

  // The view gets each message without its braces, the noise or the CRLF.
  EXPECT_EQ(view.lines, (std::vector<std::string>{"I -1 " + kTime + " log on", "C 1 " + kTime + " call 1",
                                                  "C 2 " + kTime + " call 2", "C 0 " + kTime + " call 3"}));
  // Pausing sends the stop choice and then the exit choice, after the login line and the service
  // password.
  EXPECT_EQ(f.link.writes, (std::vector<std::string>{"6\r quit\r", "mubo\r", "1\r", "3\r", "6\r"}));
  EXPECT_EQ(view.pauseStates, (std::vector<bool>{false, true, false, false}));
  EXPECT_FALSE(view.busy);
  EXPECT_FALSE(f.port.IsOpen());
  EXPECT_FALSE(log.Running());
  EXPECT_TRUE(f.prompt.shown.empty());
}

TEST(DiagnosticsLogTest, EndsWithItsResultAndMessage) {
  struct Case {
    const char* name;
    std::function<void(DeviceFixture&, ServiceMenu&, DiagnosticsLog&)> arrange;
    LogSessionResult result;
    std::vector<std::string> shown;
  };
  // Each case changes one thing before Start. The two close cases differ only in when the press
  // lands: at 300 ms or at 3500 ms.
  const std::vector<Case> cases = {
      {"close while streaming",
       [](DeviceFixture& f, ServiceMenu&, DiagnosticsLog& log) { f.link.At(3500, [&log] { log.PressClose(); }); },
       LogSessionResult::Closed,
       {}},
      {"close while logging in",
       [](DeviceFixture& f, ServiceMenu&, DiagnosticsLog& log) { f.link.At(300, [&log] { log.PressClose(); }); },
       LogSessionResult::Closed,
       {}},
      {"silent device",
       [](DeviceFixture&, ServiceMenu& menu, DiagnosticsLog&) { menu.answersLogin = false; },
       LogSessionResult::NoDialogue,
       {kNoDialogue}},
      {"no echo when leaving",
       [](DeviceFixture& f, ServiceMenu& menu, DiagnosticsLog& log) {
         menu.echoesExit = false;
         // Pause leads to the exit choice, which now gets no echo, so the result is NoDialogue
         // rather than Paused.
         f.link.At(3500, [&log] { log.PressPause(); });
       },
       LogSessionResult::NoDialogue,
       {kNoDialogue}},
      {"usb port refused",
       [](DeviceFixture& f, ServiceMenu&, DiagnosticsLog&) {
         f.ports.usb = true;
         // With usb set, the path comes from FindUsbPort. The refused open then names the USB port
         // and carries the port's LastError on a second line.
         f.port.refuseOpen = true;
       },
       LogSessionResult::PortFailed,
       {"error: Не удалось открыть USB порт.\nPermission denied"}},
      {"com port refused",
       [](DeviceFixture& f, ServiceMenu&, DiagnosticsLog&) { f.port.refuseOpen = true; },
       LogSessionResult::PortFailed,
       {"error: Не удалось открыть COM порт.\nPermission denied"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceFixture f;
    RecordingLogView view;
    ServiceMenu menu;
    menu.Attach(f);
    DiagnosticsLog log(f.session, f.ports, view);
    c.arrange(f, menu, log);
    EXPECT_EQ(log.Start(), c.result);
    EXPECT_EQ(f.prompt.shown, c.shown);
    // Whatever the result, the port ends closed and the busy cursor cleared.
    EXPECT_FALSE(f.port.IsOpen());
    EXPECT_FALSE(view.busy);
  }
}

TEST(DiagnosticsLogTest, SilentDeviceGetsThreeLoginAttempts) {
  DeviceFixture f;
  RecordingLogView view;
  // No menu is attached, so no write is ever answered.
  DiagnosticsLog log(f.session, f.ports, view);
  EXPECT_EQ(log.Start(), LogSessionResult::NoDialogue);
  int attempts = 0;
  // Only the login line is counted; other writes are ignored.
  for (const std::string& written : f.link.writes) attempts += written == "6\r quit\r";
  EXPECT_EQ(attempts, 3);
}

}  // namespace
}  // namespace quillon::test
