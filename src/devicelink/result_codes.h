#pragma once
// The numbers every exchange with the device returns, and the outcomes of the operations that ask the
// user how to go on. The values are part of the device's vocabulary and of the messages built from them.

namespace quillon {

// Result codes of an exchange. 1..99 are the device's own error numbers ("ERR n").
inline constexpr int trOk = 0;
inline constexpr int trDeviceTimeout = 1;  // the device's time-out while it read or wrote
inline constexpr int trBadObject = 2;
inline constexpr int trBadValue = 3;
inline constexpr int trFileTimeout = 11;  // also produced locally: no file header after 10 requests
inline constexpr int trFileCrc = 12;
inline constexpr int trFileBlock = 13;
inline constexpr int trTooManyFailures = 14;  // also produced locally
inline constexpr int trFileExists = 15;
inline constexpr int trFileNotFound = 16;
inline constexpr int trTransferInterrupted = 17;  // also produced locally: the other side cancelled
inline constexpr int trTimeout = 100;
inline constexpr int trCancelled = 101;
inline constexpr int trBadPassword = 102;
inline constexpr int trNoFile = 103;
inline constexpr int trConvertFailed = 104;
inline constexpr int trBusy = 105;
// A reply that is not a line of the table asked for (a field missing, shifted or refused): the line
// damaged it, since the console carries no checksum.
inline constexpr int trBadReply = 108;
// A written table read back differs from what was sent.
inline constexpr int trNotConfirmed = 109;

// What ReceiveBlock found on the line.
inline constexpr int brOk = 200;
inline constexpr int brCancel = 201;
inline constexpr int brEnd = 202;
inline constexpr int brNoHeader = 203;
inline constexpr int brBadHeader = 204;
inline constexpr int brTimeout = 205;
inline constexpr int brBadNumber = 206;
inline constexpr int brBadCrc = 207;
// The previous block again (the sender missed our ACK): acknowledge it and drop it.
inline constexpr int brRepeated = 208;

// Outcome of an operation that talks to the user.
enum class DialogOutcome : int {
  doDone = 0,       // succeeded
  doCancelled = 1,  // the user stopped the transfer; the message was shown
  doAbort = 2,      // the user chose to stop the whole run
  doRetry = 3,      // the user chose to repeat the item
  doSkip = 4,       // the user chose to skip the item
};

}  // namespace quillon
