#pragma once
// The results every exchange with the device returns, and the outcomes of the operations that ask the
// user how to go on. The numbers are part of the device's vocabulary and of the messages built from
// them, so they never change.

#include <string>

namespace quillon {

// Result of an exchange. 1..99 are the device's own error numbers ("ERR n"): a reply's number is carried
// unchanged, named or not. 100 and above are the program's own outcomes; a device number of 100 or more
// cannot be told from them and becomes trUnknownDeviceError (the number itself travels beside it).
enum class TransferResult : int {
  trOk = 0,
  trDeviceTimeout = 1,  // the device's time-out while it read or wrote
  trBadObject = 2,
  trBadValue = 3,
  trFileTimeout = 11,  // also produced locally: no file header after 10 requests
  trFileCrc = 12,
  trFileBlock = 13,
  trTooManyFailures = 14,  // also produced locally
  trFileExists = 15,
  trFileNotFound = 16,
  trTransferInterrupted = 17,  // also produced locally: the other side cancelled
  trTimeout = 100,
  trCancelled = 101,
  trBadPassword = 102,
  trNoFile = 103,
  trConvertFailed = 104,
  trBusy = 105,
  // The port went away (adapter removed, cable pulled, port taken by the system). Nothing more can pass
  // until it is opened again, so nothing retries.
  trLineLost = 106,
  trUnknownDeviceError = 107,  // "ERR n" with n of 100 or more
  // A reply that is not a line of the table asked for (a field missing, shifted or refused): the line
  // damaged it, since the console carries no checksum.
  trBadReply = 108,
  // A written table read back differs from what was sent.
  trNotConfirmed = 109,
  // A received or converted file could not be written to the disk (the session's file fault says which
  // and why). A conversion that failed on the file's content stays trConvertFailed.
  trWriteFailed = 110,
  // The device sent a file name that is not a plain name in its folder ("..", a folder part, control
  // bytes); nothing was written.
  trBadFileName = 111,
};
using enum TransferResult;

// The largest number the device uses for its own errors.
inline constexpr int kLastDeviceErrorNumber = 99;

// Whether the result is the device's own "ERR n" rather than an outcome of the program.
constexpr bool IsDeviceError(TransferResult result) {
  const int value = static_cast<int>(result);
  return (value >= 1 && value <= kLastDeviceErrorNumber) || result == trUnknownDeviceError;
}

// The device's error number n as the result of an exchange.
constexpr TransferResult DeviceErrorResult(int number) {
  return number >= 1 && number <= kLastDeviceErrorNumber ? static_cast<TransferResult>(number) : trUnknownDeviceError;
}

// The number shown in messages ("Ошибка 12").
constexpr int ResultNumber(TransferResult result) {
  return static_cast<int>(result);
}

// What ReceiveBlock found on the line.
enum class BlockResult : int {
  brOk = 200,
  brCancel = 201,
  brEnd = 202,
  brNoHeader = 203,
  brBadHeader = 204,
  brTimeout = 205,
  brBadNumber = 206,
  brBadCrc = 207,
  // The previous block again (the sender missed our ACK): acknowledge it and drop it.
  brRepeated = 208,
  // The wait itself ended: Stop or a lost line (the block's waitResult says which).
  brWaitEnded = 209,
};
using enum BlockResult;

// Outcome of an operation that talks to the user.
enum class DialogOutcome : int {
  doDone = 0,       // succeeded
  doCancelled = 1,  // the user stopped the transfer; the message was shown
  doAbort = 2,      // the user chose to stop the whole run
  doRetry = 3,      // the user chose to repeat the item
  doSkip = 4,       // the user chose to skip the item
  doLineLost = 5,   // the line went away; the message was shown and the run ends
};

// Whether the run stops at this outcome (no further item is tried).
constexpr bool EndsRun(DialogOutcome outcome) {
  return outcome == DialogOutcome::doCancelled || outcome == DialogOutcome::doAbort ||
         outcome == DialogOutcome::doLineLost;
}

// The file behind a trConvertFailed, trWriteFailed or trBadFileName, and the system's or the converter's
// reason (empty when there is none), for the message.
struct FileFault {
  std::string name;
  std::string reason;
};

// "Связь с устройством потеряна", with the system's reason on a second line where there is one.
std::string LineLostMessage(const std::string& reason);

}  // namespace quillon
