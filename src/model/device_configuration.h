#pragma once
// The device configurations the program knows, and the one selected for the database in use. The
// selection is program-wide: the database assembly, the editors and the device link read it.

#include <span>
#include <string>

namespace quillon {

struct DeviceConfiguration {
  std::string Name;  // device type shown to the user
  int ConfigID = 0;  // kept in the user's settings and in every settings file
  int LineCount = 0;
  int ExtGroupCount = 0;
  int ThirdLimit = 0;  // upper bound of the message numbers offered by the special-combination editor
  int FourthLimit = 0;
  int FifthLimit = 0;
  int MenuCount = 0;
  int MailboxCount = 0;
  int EighthLimit = 0;
  std::string FirmwareFilter;  // file-dialog filter of the firmware upload: "caption|pattern"

  // The device of this configuration is reached over USB rather than a COM port.
  bool IsUsb() const { return ConfigID % 10 == 8; }
};

std::span<const DeviceConfiguration> DeviceConfigurations();

// Selects the configuration with this id; false, and the selection unchanged, when there is none.
bool SelectConfiguration(int configId);
// The selected configuration; the first one until something else is selected.
const DeviceConfiguration& SelectedConfiguration();

}  // namespace quillon
