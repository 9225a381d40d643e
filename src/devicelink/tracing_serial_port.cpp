/*
 * Forwards every call to an inner SerialPort and, while a sink is set, writes a trace of its
 * traffic and of port events. Bytes pass through TrafficTraceFormatter, which may hold back
 * incomplete pieces. FlushHeld hands those pieces to the current sink before an open, a close, a
 * purge, a sink change, a noted loss or destruction. Times are milliseconds since the last Open,
 * read from the injected clock.
 */
#include "devicelink/tracing_serial_port.h"

#include <ctime>

#include "devicelink/console_session.h"
#include "devicelink/device_text.h"
#include "devicelink/object_commands.h"

namespace quillon {
namespace {

std::string WallClockNow() {
  // Wall-clock time is used only for the header note; line times come from now_.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

// now_ is declared before opened_, so it is already set when opened_ calls it.
TracingSerialPort::TracingSerialPort(SerialPort& inner, TraceSink* sink, TraceOptions options)
    : inner_(inner),
      sink_(sink),
      now_(options.now ? std::move(options.now) : [] { return Clock::now(); }),
      opened_(now_()),
      formatter_(options.blockData) {
  formatter_.AddSecret(kServiceMenuPassword);
}

TracingSerialPort::~TracingSerialPort() {
  FlushHeld();
}

void TracingSerialPort::SetSink(TraceSink* sink) {
  FlushHeld();
  sink_ = sink;
}

void TracingSerialPort::AddSecret(const std::string& utf8) {
  formatter_.AddSecret(ToDeviceText(utf8));
}

void TracingSerialPort::AddSecretObjectFields(const std::string& objectCode, std::size_t count) {
  formatter_.AddSecretReplyFields(GetoCommand(objectCode), count);
}

bool TracingSerialPort::Open(const std::string& devicePath) {
  FlushHeld();
  const bool opened = inner_.Open(devicePath);
  // opened_ is reset even when the open failed, so the failure note is timed from this attempt.
  opened_ = now_();
  lossNoted_ = false;
  // The sink hears of the new connection before the header note, so a folder sink starts its new
  // file with that note.
  if (sink_) sink_->ConnectionOpened();
  if (opened) {
    Note("# порт " + devicePath + " открыт " + WallClockNow() +
         "; время в мс от открытия, -> к устройству, <- от него");
  } else {
    Note("# порт " + devicePath + " не открыт " + WallClockNow() + ": " + inner_.LastError());
  }
  return opened;
}

void TracingSerialPort::Close() {
  // Read before closing: closing a port that was not open writes no note and tells the sink
  // nothing.
  const bool wasOpen = inner_.IsOpen();
  FlushHeld();
  inner_.Close();
  if (!wasOpen) return;
  Note("# порт закрыт");
  if (sink_) sink_->ConnectionClosed();
}

void TracingSerialPort::Write(const std::string& bytes) {
  Record(TraceDirection::Sent, bytes, false);
  inner_.Write(bytes);
}

void TracingSerialPort::WriteSecret(const std::string& bytes) {
  // The secret flag makes the formatter learn these bytes as a secret, with trailing CR and LF
  // removed, before it formats them.
  Record(TraceDirection::Sent, bytes, true);
  inner_.WriteSecret(bytes);
}

std::string TracingSerialPort::ReadAvailable() {
  std::string bytes = inner_.ReadAvailable();
  if (!bytes.empty()) Record(TraceDirection::Received, bytes, false);
  return bytes;
}

void TracingSerialPort::PurgeInput() {
  // What was received and not yet taken is dropped unseen; the trace says so.
  FlushHeld();
  inner_.PurgeInput();
  if (inner_.IsOpen()) Note("# вход очищен");
}

void TracingSerialPort::SetDataArrivedHandler(std::function<void()> handler) {
  inner_.SetDataArrivedHandler(std::move(handler));
}

bool TracingSerialPort::LineLost() const {
  const bool lost = inner_.LineLost();
  // Only the first call that sees the loss notes it; Open clears lossNoted_ for the next
  // connection.
  if (lost && !lossNoted_) {
    lossNoted_ = true;
    FlushHeld();
    Note("# связь потеряна: " + inner_.LastError());
  }
  return lost;
}

long long TracingSerialPort::ElapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now_() - opened_).count();
}

void TracingSerialPort::Record(TraceDirection direction, const std::string& bytes, bool secret) {
  if (!sink_) {
    // Untraced, but a password still teaches the mask for a trace started later in the connection.
    if (secret) {
      formatter_.Chunk(0, direction, bytes, true);
      // The flushed lines are discarded, so none of these bytes reaches a sink that is set later
      // in the connection.
      formatter_.Flush();
    }
    return;
  }
  for (const std::string& line : formatter_.Chunk(ElapsedMs(), direction, bytes, secret)) sink_->WriteLine(line);
}

void TracingSerialPort::Note(const std::string& text) const {
  if (!sink_) return;
  char time[24];
  // The time is right-aligned in eight columns: 1234 becomes "    1234 ".
  std::snprintf(time, sizeof time, "%8lld ", ElapsedMs());
  sink_->WriteLine(time + text);
}

void TracingSerialPort::FlushHeld() const {
  if (!sink_) return;
  for (const std::string& line : formatter_.Flush()) sink_->WriteLine(line);
}

}  // namespace quillon
