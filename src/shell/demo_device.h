#pragma once
// The demo device: rm72x-sim started as a child process on a pseudo-terminal, with its USB adapter
// described in a private folder, so that every device command can be tried without hardware. During
// firmware upload and full reset it switches itself off and on, as the user is asked to do.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quillon {

class DemoDevice {
 public:
  DemoDevice();
  ~DemoDevice();
  DemoDevice(const DemoDevice&) = delete;
  DemoDevice& operator=(const DemoDevice&) = delete;

  // Starts the simulator found next to the program (or named by QUILLON_SIMULATOR) and points the
  // adapter discovery at it. extraArguments go to the simulator as they are.
  bool Start(QString* error, const QStringList& extraArguments = {});
  QString PortPath() const { return portPath_; }
  QString AdapterFile() const;

  // One control-channel command ("power-cycle 1500", "quit"); the simulator's answer line.
  QString Control(const QString& command);

  // Called while a job waits for the adapter to go and come back: after a moment for the user to read
  // the instruction, the device is switched off and on once.
  void OnAdapterPoll();

  static QString SimulatorProgram();

 private:
  QTemporaryDir folder_;
  QProcess process_;
  QString portPath_;
  QElapsedTimer pollingFor_;
  QElapsedTimer lastPoll_;
  bool cycleRequested_ = false;
  bool sawOff_ = false;
};

}  // namespace quillon
