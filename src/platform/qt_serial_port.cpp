#include "platform/qt_serial_port.h"

#include <filesystem>

#include "platform/port_open_failure.h"

namespace quillon {
namespace {

// The second line of the lost-line message. A pseudo-terminal whose other end closed reads as end of
// file, which Qt reports as a read error carrying whatever the last system call left behind; whether
// the device file is still there says more.
std::string LostLineReason(const std::string& devicePath, const QString& systemText) {
  std::error_code ignored;
  if (!std::filesystem::exists(devicePath, ignored)) return devicePath + ": устройство отключено от компьютера.";
  return devicePath + ": порт закрыт системой (" + systemText.toStdString() + ").";
}

}  // namespace

QtSerialPort::QtSerialPort() {
  QObject::connect(&port_, &QSerialPort::readyRead, [this] {
    if (handler_) handler_();
  });
  QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) { OnError(error); });
}

QtSerialPort::~QtSerialPort() {
  Close();
}

bool QtSerialPort::Open(const std::string& devicePath) {
  Close();
  lastError_.clear();
  lineLost_ = false;
  path_ = devicePath;
  port_.setPortName(QString::fromStdString(devicePath));
  port_.setBaudRate(QSerialPort::Baud38400);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::TwoStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  port_.setReadBufferSize(0);
  if (!port_.open(QIODevice::ReadWrite)) {
    const bool locked = port_.error() == QSerialPort::PermissionError || port_.error() == QSerialPort::OpenError;
    lastError_ =
        PortFailureReason(ClassifyPortFailure(devicePath, locked), devicePath, port_.errorString().toStdString());
    return false;
  }
  // A pseudo-terminal has no modem lines; refusing them is fine.
  port_.setDataTerminalReady(false);
  port_.setRequestToSend(false);
  port_.clearError();
  return true;
}

void QtSerialPort::Close() {
  if (port_.isOpen()) port_.close();
}

bool QtSerialPort::IsOpen() const {
  return port_.isOpen();
}

void QtSerialPort::Write(const std::string& bytes) {
  if (!port_.isOpen()) return;
  port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  port_.flush();
}

std::string QtSerialPort::ReadAvailable() {
  if (!port_.isOpen()) return {};
  const QByteArray data = port_.readAll();
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

void QtSerialPort::PurgeInput() {
  if (!port_.isOpen()) return;
  port_.clear(QSerialPort::Input);
  port_.readAll();
}

void QtSerialPort::SetDataArrivedHandler(std::function<void()> handler) {
  handler_ = std::move(handler);
}

std::string QtSerialPort::LastError() const {
  return lastError_;
}

void QtSerialPort::SetLineLostHandler(std::function<void()> handler) {
  lostHandler_ = std::move(handler);
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  // A vanished device keeps its descriptor readable for ever: left open, every wake of the event loop
  // would find it again and spin. Read and write failures on an open line mean the same in practice.
  const bool lost =
      error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError;
  if (!lost || !port_.isOpen()) return;
  lastError_ = LostLineReason(path_, port_.errorString());
  lineLost_ = true;
  port_.close();
  if (lostHandler_) lostHandler_();
}

}  // namespace quillon
