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

 private:
  QSerialPort port_;
  std::function<void()> handler_;
  std::string lastError_;
};

}  // namespace quillon
