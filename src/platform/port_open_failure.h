#pragma once
// Why a serial port would not open, in words a user can act on.

#include <string>

namespace quillon {

enum class PortFailureKind { NotFound, PermissionDenied, Busy, Other };

// Looks at the device file itself: missing, not accessible to this user, or (accessible but refused)
// held by another program.
PortFailureKind ClassifyPortFailure(const std::string& devicePath, bool refusedAsLocked);

// The second line of the error box: the system's reason, and for the two common causes on Linux what
// usually lies behind them.
std::string PortFailureReason(PortFailureKind kind, const std::string& devicePath, const std::string& systemText);

}  // namespace quillon
