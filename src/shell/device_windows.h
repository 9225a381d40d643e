#pragma once
// The device side of the program's windows: the serial port, the transfer window that owns the console
// session, the clock dialog, and the demo device when the program runs without hardware. The main window
// prepares and dispatches; what waits on the device runs here and in the device link.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "devicelink/audio_voice_converter.h"
#include "devicelink/tracing_serial_port.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "shell/application_device_ports.h"

class QWidget;

namespace quillon {

class Database;
class DemoDevice;
class Tfrm_clock;
class Tfrm_read;

// How the program reaches the device, from its command line.
struct DeviceOptions {
  bool simulator = false;  // --simulator: rm72x-sim started as the device
  std::string portPath;    // --port PATH (or --port=PATH): this device path, as it is
  QString error;           // a device option without its value

  // Takes the device options out of arguments (program name first), leaving the rest in order.
  static DeviceOptions TakeFrom(QStringList& arguments);
};

class DeviceWindows {
 public:
  // The windows are modal over parent (the main window). Nothing talks to the device before Start.
  DeviceWindows(DeviceOptions options, QWidget* parent);
  ~DeviceWindows();
  DeviceWindows(const DeviceWindows&) = delete;
  DeviceWindows& operator=(const DeviceWindows&) = delete;

  // Starts the demo device when one was asked for; false with the reason when it could not start.
  bool Start(QString* error);

  Tfrm_read& TransferWindow() { return *frm_read_; }
  Tfrm_clock& ClockWindow() { return *frm_clock_; }
  ApplicationDevicePorts& Ports() { return ports_; }
  // The line as the transfer window uses it; it records a trace while it has a sink.
  TracingSerialPort& LineTrace() { return tracing_; }
  DemoDevice* Demo() { return demo_.get(); }
  const DeviceOptions& Options() const { return options_; }

  // What the transfer window needs of the shown database and the main window before every job: the
  // device-information table, the voice-file folders, the COM port, and what runs after the device
  // information was read again.
  void Prepare(Database& database, const std::filesystem::path& tempFolder, int comPort,
               std::function<void()> onDeviceInfo);

  // Opens the port, logs in and reads the device information into the database. Shows its own
  // messages; true when connected.
  bool Connect(Database& database);
  // Ends the session and closes the port; never fails.
  void Disconnect();
  // Whether the line went away since it was opened; the message that says so. handler runs (inside
  // the port's signal) when it happens.
  bool LineLost() const { return port_.LineLost(); }
  std::string LineLostText() const;
  void SetLineLostHandler(std::function<void()> handler) { port_.SetLineLostHandler(std::move(handler)); }
  // The clock dialog on the database's clock table, modal; its result.
  int ShowClock(Database& database);

 private:
  // A trace masks the database's passwords wherever they appear.
  void MaskPasswordsOf(const Database& database);

  DeviceOptions options_;
  QtSerialPort port_;
  TracingSerialPort tracing_{port_, nullptr};
  QtEventPump pump_;
  ApplicationDevicePorts ports_;
  AudioVoiceConverter converter_;
  std::unique_ptr<DemoDevice> demo_;
  std::unique_ptr<Tfrm_read> frm_read_;
  std::unique_ptr<Tfrm_clock> frm_clock_;
};

}  // namespace quillon
