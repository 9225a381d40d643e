#pragma once
// A scripted line and prompt plus the pieces the device tools need around them: a port that can refuse
// to open, an adapter whose presence follows the simulated clock, and a panel that records itself.

#include <functional>
#include <string>
#include <vector>

#include "devicelink/boot_loader_job.h"
#include "devicelink/console_session.h"
#include "devicelink/device_ports.h"
#include "devicelink/scripted_link.h"
#include "devicelink/scripted_prompt.h"

namespace quillon::test {

// Forwards to the scripted line; counts opens and can refuse them.
class CountingPort final : public SerialPort {
 public:
  explicit CountingPort(ScriptedLink& link) : link_(link) {}
  bool refuseOpen = false;
  int refuseNextOpens = 0;          // this many of the next attempts are refused
  std::vector<std::string> opened;  // every path opened, in order
  std::vector<long long> attemptsAtMs;

  bool Open(const std::string& path) override {
    attemptsAtMs.push_back(link_.ElapsedMs());
    refused_ = refuseOpen || refuseNextOpens > 0;
    if (refuseNextOpens > 0) --refuseNextOpens;
    if (refused_) return false;
    opened.push_back(path);
    return link_.Open(path);
  }
  void Close() override { link_.Close(); }
  bool IsOpen() const override { return link_.IsOpen(); }
  void Write(const std::string& bytes) override { link_.Write(bytes); }
  std::string ReadAvailable() override { return link_.ReadAvailable(); }
  void PurgeInput() override { link_.PurgeInput(); }
  void SetDataArrivedHandler(std::function<void()> handler) override {
    link_.SetDataArrivedHandler(std::move(handler));
  }
  std::string LastError() const override { return refused_ ? "Permission denied" : link_.LastError(); }
  bool LineLost() const override { return link_.LineLost(); }

 private:
  ScriptedLink& link_;
  bool refused_ = false;
};

// The adapter is attached except during [offFromMs, onAgainMs) of simulated time.
class ScriptedPorts final : public DevicePorts {
 public:
  explicit ScriptedPorts(ScriptedLink& link) : link_(link) {}
  bool usb = false;
  std::string path = "/dev/ttyUSB7";
  long long offFromMs = -1;
  long long onAgainMs = -1;
  int usbQueries = 0;

  bool IsUsb() const override { return usb; }
  std::string ChooseDevicePort() override { return usb ? FindUsbPort() : path; }
  std::string FindUsbPort() override {
    ++usbQueries;
    const long long now = link_.ElapsedMs();
    const bool off = offFromMs >= 0 && now >= offFromMs && (onAgainMs < 0 || now < onAgainMs);
    return off ? std::string() : path;
  }

 private:
  ScriptedLink& link_;
};

class RecordingPanel final : public BootLoaderPanel {
 public:
  std::vector<std::string> instructions;
  std::vector<int> progress;
  bool nextEnabled = true;
  bool cancelEnabled = true;

  void SetInstruction(const std::string& text) override { instructions.push_back(text); }
  void ShowProgress(int percent) override { progress.push_back(percent); }
  void SetNextEnabled(bool enabled) override { nextEnabled = enabled; }
  void SetCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
};

struct DeviceFixture {
  ScriptedLink link;
  CountingPort port{link};
  ScriptedPorts ports{link};
  ScriptedPrompt prompt;
  ConsoleSession session{port, link};

  DeviceFixture() { session.SetPrompt(&prompt); }
};

}  // namespace quillon::test
