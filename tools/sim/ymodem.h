#pragma once
// The device's side of YModem batch transfers (CRC-16, 128- and 1024-byte blocks): receiving a voice
// file or a firmware image, and sending a voice file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "byte_channel.h"

namespace quillon::sim {

inline constexpr std::uint8_t kSoh = 0x01;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kCan = 0x18;
inline constexpr std::uint8_t kCrcRequest = 'C';

// Device error numbers a transfer can end with (they become the "ERR n" of the command).
inline constexpr int kErrNoHeader = 11;
inline constexpr int kErrTooManyFailures = 14;
inline constexpr int kErrNoFile = 16;
inline constexpr int kErrCancelled = 17;

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
std::uint16_t Crc16Xmodem(std::string_view data);
// CRC-32 (IEEE 802.3, as zlib computes it): how the dump identifies a received image.
std::uint32_t Crc32(std::string_view data);

// One block on the wire: header, number, complement, data padded with zeros, CRC high then low.
std::string BuildBlock(std::uint8_t number, std::string_view data, bool long_block);
// The data of block 0: name, zero byte, size in decimal, zeros up to 128 bytes.
std::string BuildHeaderData(std::string_view name, std::size_t size);

struct YmodemTiming {
  Millis request_interval{1000};  // between two "C" while waiting for the sender
  int request_limit = 10;
  Millis byte_timeout{1000};    // inside a block
  Millis block_timeout{3000};   // waiting for the next block header
  Millis reply_timeout{3000};   // the sender waiting for ACK or NAK
  Millis start_timeout{10000};  // the sender waiting for the first "C"
  int failure_limit = 10;
};

struct ReceivedFile {
  std::string name;  // as the header carried it (code page 1251 bytes)
  std::string data;
};

struct ReceiveOutcome {
  int error = 0;  // 0, kErrNoHeader, kErrTooManyFailures, kErrNoFile, kErrCancelled
  std::optional<ReceivedFile> file;
  int naks_sent = 0;
};

struct ReceiveOptions {
  YmodemTiming timing;
  int refuse_blocks = 0;       // NAK the first N blocks whatever their content
  bool lose_last_ack = false;  // the ACK of the closing block 0 never reaches the sender
};

ReceiveOutcome ReceiveFile(ByteChannel& line, const ReceiveOptions& options);

struct SendOptions {
  YmodemTiming timing;
  int repeat_blocks = 0;      // send each of the first N data blocks a second time after its ACK
  bool short_tail = true;     // a last piece of up to 128 bytes goes in a 128-byte block
  bool long_blocks = true;    // false: 128-byte blocks throughout
  int lose_header_block = 0;  // data block N (from 1) goes out the first time without its header byte
};

struct SendOutcome {
  int error = 0;  // 0, kErrNoHeader (no "C"), kErrTooManyFailures, kErrCancelled
  int blocks_resent = 0;
};

SendOutcome SendFile(ByteChannel& line, std::string_view name, std::string_view data, const SendOptions& options);

}  // namespace quillon::sim
