#include "ymodem.h"

#include <array>
#include <charconv>

namespace quillon::sim {

namespace {

constexpr std::size_t kShortSize = 128;
constexpr std::size_t kLongSize = 1024;

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    table[static_cast<std::size_t>(i)] = crc;
  }
  return table;
}

constexpr auto kCrcTable = MakeCrcTable();

// The table-driven update that shifts the data through the register: the plain CRC of some data is
// the update over the data and two zero bytes, and a block followed by its CRC updates to 0.
std::uint16_t CrcUpdate(std::uint16_t crc, std::string_view data) {
  for (char c : data) {
    crc = static_cast<std::uint16_t>(kCrcTable[(crc >> 8) & 0xFF] ^ (crc << 8) ^ static_cast<std::uint8_t>(c));
  }
  return crc;
}

void SendByte(ByteChannel& line, std::uint8_t byte) {
  line.Write(std::string_view(reinterpret_cast<char*>(&byte), 1));
}

void SendCancel(ByteChannel& line) {
  line.Write("\x18\x18");
}

// Ends a transfer: a side that gives up tells the other with CAN CAN.
template <class Outcome>
Outcome Finish(ByteChannel& line, Outcome& outcome, int error) {
  if (error == kErrTooManyFailures || error == kErrNoHeader) SendCancel(line);
  line.SetTransferActive(false);
  outcome.error = error;
  return outcome;
}

enum class BlockStatus { kOk, kEnd, kCancel, kNoHeader, kDamaged };

struct Block {
  BlockStatus status = BlockStatus::kNoHeader;
  std::uint8_t number = 0;
  std::string data;
};

// Reads one block: EOT and a double CAN are reported as such, anything else that fails is kDamaged.
Block ReadBlock(ByteChannel& line, const YmodemTiming& timing, Millis header_wait) {
  Block block;
  auto header_deadline = After(header_wait);
  std::size_t size = 0;
  auto header = line.ReadByte(header_deadline);
  if (!header) return block;
  block.status = BlockStatus::kDamaged;
  if (*header == kEot) {
    block.status = BlockStatus::kEnd;
    return block;
  }
  if (*header == kCan) {
    // A single CAN can be noise; two in a row end the transfer.
    auto next = line.ReadByte(After(timing.byte_timeout));
    if (next && *next == kCan) block.status = BlockStatus::kCancel;
    return block;
  }
  if (*header != kSoh && *header != kStx) {
    // Noise or a block whose header byte was hit: wait for the line to calm down, then refuse.
    line.DrainInput(Millis(50));
    return block;
  }
  size = *header == kSoh ? kShortSize : kLongSize;
  std::string raw;
  raw.reserve(size + 4);
  for (std::size_t i = 0; i < size + 4; ++i) {
    auto byte = line.ReadByte(After(timing.byte_timeout));
    if (!byte) return block;
    raw.push_back(static_cast<char>(*byte));
  }
  auto number = static_cast<std::uint8_t>(raw[0]);
  auto complement = static_cast<std::uint8_t>(raw[1]);
  if (static_cast<std::uint8_t>(number + complement) != 0xFF) return block;
  if (CrcUpdate(0, std::string_view(raw).substr(2)) != 0) return block;
  block.status = BlockStatus::kOk;
  block.number = number;
  block.data = raw.substr(2, size);
  return block;
}

std::optional<std::size_t> ParseHeaderSize(std::string_view data, std::size_t name_end) {
  std::string_view rest = data.substr(name_end + 1);
  std::size_t value = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (ec != std::errc() || end == rest.data()) return std::nullopt;
  return value;
}

}  // namespace

std::uint16_t Crc16Xmodem(std::string_view data) {
  return CrcUpdate(CrcUpdate(0, data), std::string_view("\0\0", 2));
}

std::uint32_t Crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : data) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BuildBlock(std::uint8_t number, std::string_view data, bool long_block) {
  std::size_t size = long_block ? kLongSize : kShortSize;
  std::string padded(data.substr(0, size));
  padded.resize(size, '\0');
  std::uint16_t crc = Crc16Xmodem(padded);
  std::string block;
  block.reserve(size + 5);
  block.push_back(static_cast<char>(long_block ? kStx : kSoh));
  block.push_back(static_cast<char>(number));
  block.push_back(static_cast<char>(0xFF - number));
  block += padded;
  block.push_back(static_cast<char>(crc >> 8));
  block.push_back(static_cast<char>(crc & 0xFF));
  return block;
}

std::string BuildHeaderData(std::string_view name, std::size_t size) {
  std::string data(name);
  data.push_back('\0');
  data += std::to_string(size);
  data.resize(kShortSize, '\0');
  return data;
}

ReceiveOutcome ReceiveFile(ByteChannel& line, const ReceiveOptions& options) {
  const YmodemTiming& timing = options.timing;
  ReceiveOutcome outcome;
  int refusals_left = options.refuse_blocks;
  int failures = 0;
  line.SetTransferActive(true);
  auto finish = [&](int error) { return Finish(line, outcome, error); };
  auto refuse = [&]() {
    line.DrainInput(Millis(50));
    SendByte(line, kNak);
    ++outcome.naks_sent;
  };

  // File header (block 0).
  ReceivedFile file;
  std::optional<std::size_t> size;
  int requests = 0;
  bool ask = true;
  for (;;) {
    if (ask) SendByte(line, kCrcRequest);
    ask = true;
    Block block = ReadBlock(line, timing, timing.request_interval);
    if (block.status == BlockStatus::kCancel) return finish(kErrCancelled);
    if (block.status == BlockStatus::kEnd) {
      SendByte(line, kAck);
      return finish(kErrNoFile);
    }
    if (block.status == BlockStatus::kNoHeader) {
      if (++requests >= timing.request_limit) return finish(kErrNoHeader);
      continue;
    }
    if (block.status == BlockStatus::kOk && block.number == 0 && refusals_left <= 0) {
      auto name_end = block.data.find('\0');
      if (name_end == 0) {  // an empty batch
        SendByte(line, kAck);
        return finish(kErrNoFile);
      }
      file.name = block.data.substr(0, name_end);
      size = ParseHeaderSize(block.data, name_end);
      SendByte(line, kAck);
      break;
    }
    if (block.status == BlockStatus::kOk && block.number == 0 && refusals_left > 0) {
      --refusals_left;
    } else if (++failures >= timing.failure_limit) {
      return finish(kErrTooManyFailures);
    }
    refuse();
    ask = false;
  }

  // Data blocks.
  SendByte(line, kCrcRequest);
  std::uint8_t expected = 1;
  failures = 0;
  bool eot_seen = false;
  for (;;) {
    Block block = ReadBlock(line, timing, timing.block_timeout);
    if (block.status == BlockStatus::kCancel) return finish(kErrCancelled);
    if (block.status == BlockStatus::kEnd) {
      // The first EOT is refused so that a truncated EOT from line noise cannot end a file early.
      if (!eot_seen) {
        eot_seen = true;
        SendByte(line, kNak);
        continue;
      }
      SendByte(line, kAck);
      break;
    }
    if (block.status == BlockStatus::kOk && block.number == static_cast<std::uint8_t>(expected - 1)) {
      SendByte(line, kAck);  // a repeat: the sender missed our ACK
      continue;
    }
    if (block.status == BlockStatus::kOk && block.number == expected && refusals_left <= 0) {
      failures = 0;
      eot_seen = false;
      file.data += block.data;
      ++expected;
      SendByte(line, kAck);
      continue;
    }
    if (block.status == BlockStatus::kOk && block.number == expected) {
      --refusals_left;
    } else if (++failures >= timing.failure_limit) {
      return finish(kErrTooManyFailures);
    }
    refuse();
  }
  if (size && *size < file.data.size()) file.data.resize(*size);

  // The closing empty block 0 of the batch.
  for (int tries = 0; tries < 3; ++tries) {
    SendByte(line, kCrcRequest);
    Block block = ReadBlock(line, timing, timing.byte_timeout);
    if (block.status == BlockStatus::kOk) {
      if (!options.lose_last_ack) SendByte(line, kAck);
      break;
    }
    if (block.status == BlockStatus::kCancel) break;
  }
  outcome.file = std::move(file);
  return finish(0);
}

namespace {

enum class Reply { kAck, kNak, kRequest, kCancel, kNone };

Reply AwaitReply(ByteChannel& line, Millis timeout) {
  auto deadline = After(timeout);
  for (;;) {
    auto byte = line.ReadByte(deadline);
    if (!byte) return Reply::kNone;
    switch (*byte) {
      case kAck:
        return Reply::kAck;
      case kNak:
        return Reply::kNak;
      case kCrcRequest:
        return Reply::kRequest;
      case kCan: {
        auto next = line.ReadByte(After(Millis(1000)));
        if (next && *next == kCan) return Reply::kCancel;
        return Reply::kNak;
      }
      default:
        // A damaged reply: the block may or may not have arrived. Sending it again is safe, since a
        // receiver acknowledges a repeated block and drops it.
        return Reply::kNak;
    }
  }
}

}  // namespace

SendOutcome SendFile(ByteChannel& line, std::string_view name, std::string_view data, const SendOptions& options) {
  const YmodemTiming& timing = options.timing;
  SendOutcome outcome;
  line.SetTransferActive(true);
  auto finish = [&](int error) { return Finish(line, outcome, error); };

  // The receiver starts with "C" (a NAK would ask for checksums, which this device does not offer).
  {
    auto deadline = After(timing.start_timeout);
    bool started = false;
    while (!started) {
      auto byte = line.ReadByte(deadline);
      if (!byte) return finish(kErrNoHeader);
      if (*byte == kCrcRequest) started = true;
      if (*byte == kCan) return finish(kErrCancelled);
    }
  }

  // Sends one block until it is acknowledged. `c_means_again` tells whether "C" counts as a request to
  // send it again (true for block 0, whose ACK may have been lost).
  auto send_block = [&](const std::string& block, bool c_means_again, bool lose_header = false) -> int {
    int tries = 0;
    line.Write(lose_header ? std::string_view(block).substr(1) : std::string_view(block));
    for (;;) {
      Reply reply = AwaitReply(line, timing.reply_timeout);
      if (reply == Reply::kAck) return 0;
      if (reply == Reply::kCancel) return kErrCancelled;
      if (reply == Reply::kRequest && !c_means_again) continue;
      if (++tries >= timing.failure_limit) return kErrTooManyFailures;
      ++outcome.blocks_resent;
      line.Write(block);
    }
  };

  if (int error = send_block(BuildBlock(0, BuildHeaderData(name, data.size()), false), true)) return finish(error);

  // The receiver asks for the data with "C" (or NAKs when it missed it).
  {
    auto deadline = After(timing.start_timeout);
    for (;;) {
      auto byte = line.ReadByte(deadline);
      if (!byte) return finish(kErrNoHeader);
      if (*byte == kCrcRequest || *byte == kNak) break;
      if (*byte == kCan) return finish(kErrCancelled);
    }
  }

  std::size_t at = 0;
  int index = 1;
  int repeats_left = options.repeat_blocks;
  while (at < data.size()) {
    std::size_t remaining = data.size() - at;
    bool long_block = options.long_blocks && !(options.short_tail && remaining <= kShortSize);
    std::size_t size = long_block ? kLongSize : kShortSize;
    std::string block = BuildBlock(static_cast<std::uint8_t>(index), data.substr(at, size), long_block);
    if (int error = send_block(block, false, index == options.lose_header_block)) return finish(error);
    if (repeats_left > 0) {
      --repeats_left;
      if (int error = send_block(block, false)) return finish(error);
    }
    at += std::min(size, remaining);
    ++index;
  }

  for (int tries = 0;; ++tries) {
    if (tries >= timing.failure_limit) return finish(kErrTooManyFailures);
    SendByte(line, kEot);
    Reply reply = AwaitReply(line, timing.reply_timeout);
    if (reply == Reply::kAck) break;
    if (reply == Reply::kCancel) return finish(kErrCancelled);
  }

  // Close the batch with an empty block 0 once the receiver asks for the next file.
  {
    auto deadline = After(timing.reply_timeout);
    for (;;) {
      auto byte = line.ReadByte(deadline);
      if (!byte) return finish(0);  // a receiver that does not ask has all it needs
      if (*byte == kCrcRequest) break;
    }
  }
  line.Write(BuildBlock(0, {}, false));
  AwaitReply(line, timing.reply_timeout);
  return finish(0);
}

}  // namespace quillon::sim
