#pragma once
// The device configurations the program knows. Each database carries the one it was built for
// (Database::configuration); whoever needs it reads it there.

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

// The configuration with this id; nothing when the program knows none.
const DeviceConfiguration* FindConfiguration(int configId);
// What a database is built for when nothing chose another: the first configuration.
const DeviceConfiguration& DefaultConfiguration();

}  // namespace quillon
