#pragma once
// The device's serial line on QSerialPort: 38400 baud, 8 data bits, no parity, 2 stop bits, no flow
// control, DTR and RTS off where the line allows it (a pseudo-terminal does not).

#include <QObject>
#include <QSerialPort>

#include "devicelink/serial_port.h"

namespace quillon {

class QtSerialPort final : public SerialPort {
 public:
  QtSerialPort();
  ~QtSerialPort() override;

  bool Open(const std::string& devicePath) override;
  void Close() override;
  bool IsOpen() const override;
  void Write(const std::string& bytes) override;
  std::string ReadAvailable() override;
  void PurgeInput() override;
  void SetDataArrivedHandler(std::function<void()> handler) override;
  std::string LastError() const override;
  bool LineLost() const override { return lineLost_; }

  // Called once when the line goes away while open, after the port was closed (for example to put the
  // program in its disconnected state when no job is waiting on the device).
  void SetLineLostHandler(std::function<void()> handler);

 private:
  void OnError(QSerialPort::SerialPortError error);

  QSerialPort port_;
  std::string path_;
  std::function<void()> handler_;
  std::function<void()> lostHandler_;
  std::string lastError_;
  bool lineLost_ = false;
};

}  // namespace quillon
