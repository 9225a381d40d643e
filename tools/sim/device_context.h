#pragma once
// What the parts of the simulated device share: the line, the store, the misbehaviour settings and
// the record of what happened (for the dump).

#include <string>
#include <vector>

#include "faults.h"
#include "line.h"
#include "object_store.h"

namespace quillon::sim {

struct DeviceSettings {
  bool busy = false;
  Millis reply_delay{0};
  TransferFaults faults;
  bool short_blocks = false;  // 128-byte data blocks when sending
  double time_scale = 1.0;    // boot-loader delays
  Millis log_period{200};     // service-menu stream
  // Delays before the five progress texts of a full reset, in unscaled milliseconds.
  std::vector<int> reset_step_ms{1500, 2500, 4000, 3000, 2000};
};

struct FirmwareImage {
  std::string name;
  std::size_t size = 0;
  std::uint32_t crc32 = 0;
};

struct DeviceRecord {
  std::vector<FirmwareImage> firmware;
  int power_cycles = 0;
  int full_resets = 0;
};

enum class DeviceState { kOff, kLoader, kLoggedOut, kConsole, kServiceMenu, kStreaming };
const char* DeviceStateName(DeviceState state);

struct DeviceContext {
  Line& line;
  ObjectStore& store;
  FaultDice& dice;
  ErrorTable& errors;
  DeviceSettings& settings;
  DeviceRecord& record;
  DeviceState state = DeviceState::kLoggedOut;

  // A delay of the boot loader, scaled; `floor` keeps windows for the program's keystrokes usable.
  Millis Scaled(int ms, int floor_ms = 0) const;
};

}  // namespace quillon::sim
