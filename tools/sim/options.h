/*
 * Holds every simulator setting with its default, with the line and device settings grouped
 * inside. ParsedOptions adds a help flag and an error text, and ParseOptions fills all of them.
 */
#pragma once
// Command-line options of rm72x-sim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device_context.h"
#include "faults.h"
#include "line.h"

namespace quillon::sim {

struct SimulatorOptions {
  std::string link_path;
  std::string adapter_path;
  std::string control_path;
  std::string log_path;
  std::string dump_path;
  std::string store_path;
  // Stays empty unless --password is given; the simulator replaces the store's password only when
  // it is set.
  std::optional<std::string> password;
  std::vector<InjectedError> errors;
  bool silent = false;
  bool usb_replug = false;
  std::uint32_t seed = 1;
  std::string usb_serial = "OR72A00117";
  LineOptions line;
  DeviceSettings device;
};

struct ParsedOptions {
  SimulatorOptions options;
  bool show_help = false;
  std::string error;  // not empty: the command line was wrong
};

ParsedOptions ParseOptions(int argc, const char* const* argv);
const char* UsageText();

}  // namespace quillon::sim
