#pragma once
// The serial line as the device link sees it. The platform layer implements it on a real port; tests
// implement it in memory. Bytes are passed unchanged in both directions.

#include <functional>
#include <string>

namespace quillon {

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the device path with the fixed line settings (38400 baud, 8 data bits, no parity, 2 stop
  // bits, no flow control). On failure returns false and leaves the reason in LastError().
  virtual bool Open(const std::string& devicePath) = 0;
  // Closing a closed port is harmless.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Queues bytes for sending; one call is one write to the line.
  virtual void Write(const std::string& bytes) = 0;
  // The same for bytes that must not be recorded anywhere (a password): a port that traces the line
  // shows them masked.
  virtual void WriteSecret(const std::string& bytes) { Write(bytes); }
  // Everything received and not yet taken; never blocks, possibly empty.
  virtual std::string ReadAvailable() = 0;
  // Discards everything received and not yet taken.
  virtual void PurgeInput() = 0;
  // Called (on the user-interface thread, while events are pumped) when bytes have arrived.
  virtual void SetDataArrivedHandler(std::function<void()> handler) = 0;
  // The system's reason for the last failure, in the user's language where the platform gives one.
  virtual std::string LastError() const = 0;
  // Whether the line went away while open (adapter removed, cable pulled, port taken by the system). The
  // port is closed by then and LastError() says why; Open() starts afresh. A port that can lose its
  // line wakes the event pump when it happens, so that every wait ends at once.
  virtual bool LineLost() const { return false; }
};

}  // namespace quillon
