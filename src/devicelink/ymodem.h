#pragma once
// YModem batch transfer over the console's line: 1024-byte data blocks (128-byte blocks accepted on
// receive), CRC-16/XMODEM, the sender and the receiver. Every byte goes through the session's ReadByte
// and the port, so waits pump events and Stop works during a transfer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devicelink/console_session.h"

namespace quillon {

inline constexpr std::uint8_t kSOH = 0x01;
inline constexpr std::uint8_t kSTX = 0x02;
inline constexpr std::uint8_t kEOT = 0x04;
inline constexpr std::uint8_t kACK = 0x06;
inline constexpr std::uint8_t kNAK = 0x15;
inline constexpr std::uint8_t kCAN = 0x18;
inline constexpr std::uint8_t kCRC = 'C';

inline constexpr std::size_t kShortBlock = 128;
inline constexpr std::size_t kLongBlock = 1024;

// One step of the table-driven CRC. Run over data and two zero bytes it gives the CRC-16/XMODEM of the
// data; run over data and its two CRC bytes it gives 0.
std::uint16_t Crc16Step(std::uint16_t crc, std::uint8_t byte);
std::uint16_t Crc16Xmodem(std::string_view data);

// Sends one block (data padded with zero bytes) as a single write and waits for the answer: trOk,
// trTooManyFailures (ten refusals), trTransferInterrupted (the receiver cancelled), or how the wait ended.
TransferResult SendBlock(ConsoleSession& session, std::string_view data, int number, bool longBlock);

struct ReceivedBlock {
  BlockResult result = brNoHeader;
  // With brWaitEnded: trCancelled (Stop) or trLineLost.
  TransferResult waitResult = trOk;
  std::string data;
  bool longBlock = false;
};
// Receives one block expected to carry number (0..255). After a bad number or CRC the rest of the block
// and the port's input are discarded, so the sender's repetition starts on a clean line.
ReceivedBlock ReceiveBlock(ConsoleSession& session, int expected);

// Sends the file at path (UTF-8) as a one-file batch: trOk, trTooManyFailures, trTransferInterrupted,
// trTimeout, trCancelled, trLineLost or trNoFile (cannot open it). When the device's console reply (up
// to its prompt) came in place of the closing block's ACK, it is stored in consoleReply (when given) and
// the result is trOk; otherwise consoleReply is left empty.
TransferResult YmodemSend(ConsoleSession& session, const std::string& path, std::string* consoleReply = nullptr);
// Receives one file into folder (UTF-8): trOk, trFileTimeout, trTooManyFailures, trTransferInterrupted,
// trCancelled, trLineLost, trBadFileName (an unacceptable name: nothing written) or trWriteFailed (the
// file could not be written); the last two set the session's fileFault. fileName is the received name
// (UTF-8) from the moment its file was created, so a failed receipt names what it left; empty when the
// batch held no file or the name was refused.
TransferResult YmodemReceive(ConsoleSession& session, const std::string& folder, std::string& fileName);

// Whether a name from a received file header may be used as a file name in the destination folder:
// a plain name, no folder part, no "..", no control bytes.
bool IsPlainFileName(std::string_view deviceName);

}  // namespace quillon
