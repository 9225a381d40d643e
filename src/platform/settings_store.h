#pragma once
// The per-user preferences: the serial port number and the device configuration chosen last. They live
// in the user's settings store under the organisation "ORMA", application "Quillon" (beside what the
// desktop program remembers of its windows and folders).

#include <QString>

namespace quillon {

inline constexpr char kComPortKey[] = "ComPort";
inline constexpr char kConfigIdKey[] = "ConfigID";
inline constexpr int kDefaultComPort = 1;

class SettingsStore {
 public:
  // The integer stored under key. A missing value, or one that is not a decimal integer, is replaced by
  // fallback, which is written back so that the store always holds a usable value afterwards.
  int ReadIntOrStore(const QString& key, int fallback);
  // The same without writing anything: fallback stands in for a missing or unusable value.
  int ReadInt(const QString& key, int fallback) const;
};

// The COM port number the user chose ("ComPort"), kDefaultComPort when none is stored. The command line
// reads it as the desktop program does, and leaves the store as it is.
int StoredComPort();

}  // namespace quillon
