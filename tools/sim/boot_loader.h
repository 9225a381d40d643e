#pragma once
// What the device prints after it is switched on: the boot loader (which takes a firmware image by
// YModem after "L" and "Y"), then the start of the program (whose repair menu, reached with "R",
// performs a full reset after "RESET\r"). Delays follow --time-scale.

#include "device_context.h"

namespace quillon::sim {

class BootLoader {
 public:
  explicit BootLoader(DeviceContext& context) : context_(context) {}
  // Runs from power-on until the console is ready (logged out).
  void Run();

 private:
  // Waits until `deadline` for one of `keys`; other bytes are ignored. Returns the key or 0.
  char AwaitKey(TimePoint deadline, std::string_view keys);
  // Collects a line up to CR within `window`; nothing when the time ran out.
  std::optional<std::string> AwaitLine(Millis window);
  bool LoaderPrompt(bool countdown);
  void ReceiveFirmware();
  void StartProgram();
  void RepairMenu();
  void FullReset();

  DeviceContext& context_;
};

}  // namespace quillon::sim
