#pragma once
// The simulated serial line on the pty master: paces bytes at the line rate, applies transfer faults,
// logs traffic, and while it waits it also serves the control channel, so a long transfer or a
// boot-loader pause can still be interrupted (power cycle, quit).

#include <sys/types.h>

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "byte_channel.h"
#include "faults.h"
#include "traffic_log.h"

namespace quillon::sim {

enum class Interrupt { kPowerCycle, kStop };

// Thrown out of a wait when the device has to drop what it is doing.
struct LineInterrupt {
  Interrupt reason;
};

// Other file descriptors served while the line waits (the control channel).
class AuxiliarySource {
 public:
  virtual ~AuxiliarySource() = default;
  virtual std::vector<int> PollFds() = 0;
  virtual std::optional<Interrupt> Service(int fd) = 0;
};

// Which traffic the random damage of --corrupt-rate and --drop-rate hits.
enum class FaultScope { kTransfer, kConsole, kAll };

std::optional<FaultScope> ParseFaultScope(std::string_view text);

struct LineOptions {
  int line_rate = 0;  // baud, 11 bits a byte (8N2); 0: as fast as the pty takes it
  int chunk_max = 0;  // 0: writes go out whole; N: in random pieces of 1..N bytes
  double corrupt_rate = 0.0;
  double drop_rate = 0.0;
  FaultScope fault_scope = FaultScope::kTransfer;
};

class Line : public ByteChannel {
 public:
  Line(int master_fd, LineOptions options, FaultDice& dice, TrafficLog& log);

  void SetAuxiliary(AuxiliarySource* aux) { aux_ = aux; }
  // The terminal the line talks through; -1 while there is none (the adapter is unplugged).
  void SetTerminal(int master_fd) { fd_ = master_fd; }
  void SetPowered(bool powered);
  bool powered() const { return powered_; }
  void SetSilent(bool silent) { silent_ = silent; }
  bool silent() const { return silent_; }
  void SetFaultRates(double corrupt, double drop);
  void SetFaultScope(FaultScope scope) { options_.fault_scope = scope; }

  std::optional<std::uint8_t> ReadByte(TimePoint deadline) override;
  void Write(std::string_view bytes) override;
  void DrainInput(Millis quiet) override;
  void SetTransferActive(bool active) override { transfer_active_ = active; }

  void Sleep(Millis duration);
  void SleepUntil(TimePoint until);
  // Drops everything received so far.
  void DiscardInput();

  // Async-signal-safe: makes every wait end with Interrupt::kStop.
  static void RequestStop();
  // The line stops (Interrupt::kStop) when the process's parent changes, i.e. the parent went away.
  void WatchParent(pid_t parent) { parent_ = parent; }

 private:
  struct Pending {
    std::uint8_t byte;
    TimePoint ready;
  };
  void Pump(TimePoint until, bool want_output);
  void ReadAvailable();
  void WritePiece(std::string_view piece);
  void CheckStop();
  // The byte as the line delivers it, or nothing when the line loses it.
  std::optional<std::uint8_t> Damage(std::uint8_t byte);
  Clock::duration ByteTime() const;

  int fd_;
  LineOptions options_;
  FaultDice& dice_;
  TrafficLog& log_;
  AuxiliarySource* aux_ = nullptr;
  std::deque<Pending> input_;
  TimePoint last_input_ready_{};
  TimePoint next_output_{};
  bool powered_ = true;
  bool silent_ = false;
  bool transfer_active_ = false;
  bool output_ready_ = false;
  pid_t parent_ = 0;
};

}  // namespace quillon::sim
