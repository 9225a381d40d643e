#pragma once
// The simulated device as a whole: owns the line, the store and the control channel, runs the console,
// and performs power cycles (adapter gone, boot loader, console again).

#include <memory>
#include <string>

#include "control_channel.h"
#include "device_context.h"
#include "options.h"
#include "pty_port.h"

namespace quillon::sim {

class Simulator {
 public:
  // `pty` belongs to the caller, who closes it after the simulator; with --usb-replug the simulator
  // replaces it at every power cycle.
  Simulator(SimulatorOptions options, std::vector<ObjectLayout> layouts, PtyPair& pty);
  ~Simulator();

  // Serves until stopped (signal, "quit", parent gone). Writes the dump on the way out.
  void Run();

  ControlReply HandleControl(const std::string& command);
  bool WriteDump(const std::string& path, std::string* error) const;
  std::string port_path() const;

 private:
  void PowerCycle();
  void PublishAdapter(bool present);

  SimulatorOptions options_;
  PtyPair& pty_;
  TrafficLog log_;
  FaultDice dice_;
  ErrorTable errors_;
  DeviceRecord record_;
  ObjectStore store_;
  Line line_;
  DeviceContext context_;
  std::unique_ptr<ControlChannel> control_;
  Millis next_off_time_{1000};
};

}  // namespace quillon::sim
