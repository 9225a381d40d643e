/*
 * Plays the peer's side of YModem against the simulator through a SimProcess. ClientSend uploads
 * one file as a header block, data blocks, EOT and an empty closing header. ClientReceive
 * downloads one the same way from the other side. Both read byte by byte, so they must start just
 * after the device has been told ul, or has sent START for dl. They stop once the batch ends,
 * leaving the console reply for the caller. Blocks are built with BuildBlock and checked with
 * Crc16Xmodem. The results count refusals, repeats and damaged blocks.
 */
#include "ymodem_client.h"

#include <charconv>

#include "ymodem.h"

namespace quillon::sim::testing {

namespace {

// Reads the reply byte to a block: ACK, NAK or CAN; other bytes are skipped.
int AwaitReply(SimProcess& sim, Ms timeout = 3000ms) {
  for (;;) {
    auto byte = sim.ReadByte(timeout);
    if (!byte) return -1;
    // Other bytes, such as a C request, are skipped without resetting the time-out count.
    if (*byte == kAck || *byte == kNak || *byte == kCan) return *byte;
  }
}

bool SendUntilAcked(SimProcess& sim, const std::string& block, ClientSendResult& result, int max_refusals) {
  // Each NAK, and each time-out, counts as one refusal. After max_refusals sends without an ACK,
  // the client cancels with two CANs.
  for (int tries = 0; tries < max_refusals; ++tries) {
    sim.Send(block);
    int reply = AwaitReply(sim);
    if (reply == kAck) return true;
    // A CAN from the device ends the upload at once, and nothing is sent back.
    if (reply == kCan) {
      result.cancelled = true;
      return false;
    }
    ++result.refusals;
  }
  result.gave_up = true;
  sim.Send("\x18\x18");
  return false;
}

}  // namespace

ClientSendResult ClientSend(SimProcess& sim, const std::string& name, const std::string& data,
                            ClientSendOptions options) {
  ClientSendResult result;
  if (!sim.ReadUntil("C", 5000ms)) return result;
  // The header is block 0 in a 128-byte block.
  if (!SendUntilAcked(sim, BuildBlock(0, BuildHeaderData(name, data.size()), false), result, options.max_refusals)) {
    return result;
  }
  std::size_t block_size = options.long_blocks ? 1024 : 128;
  std::uint8_t number = 1;
  // number is a uint8_t, so it wraps from 255 to 0 as block numbers do; a short last block is
  // padded by BuildBlock.
  for (std::size_t at = 0; at < data.size(); at += block_size, ++number) {
    if (!SendUntilAcked(sim, BuildBlock(number, data.substr(at, block_size), options.long_blocks), result,
                        options.max_refusals)) {
      return result;
    }
  }
  // EOT is sent again until it is ACKed, at most ten times.
  for (int tries = 0;; ++tries) {
    if (tries == 10) return result;
    sim.Send("\x04");
    if (AwaitReply(sim) == kAck) break;
  }
  // After the file, the receiver asks with C for the next header, and an empty block 0 ends the
  // batch.
  if (!sim.ReadUntil("C", 3000ms)) return result;
  sim.Send(BuildBlock(0, {}, false));
  result.ok = AwaitReply(sim) == kAck;
  return result;
}

namespace {

struct RawBlock {
  int status = 0;  // 0 ok, 1 EOT, 2 CAN, 3 nothing, 4 damaged
  int number = 0;
  std::string data;
  std::string raw;
};

RawBlock ReadRawBlock(SimProcess& sim) {
  RawBlock block;
  auto header = sim.ReadByte(1000ms);  // as the program waits for a block header
  if (!header) {
    block.status = 3;
    return block;
  }
  if (*header == kEot) {
    block.status = 1;
    return block;
  }
  if (*header == kCan) {
    block.status = 2;
    return block;
  }
  block.status = 4;
  // For an unknown first byte, the next 30 ms of the line is drained, so the rest of a garbled
  // block is not read as the start of the next one.
  if (*header != kSoh && *header != kStx) {
    sim.ReadFor(30ms);
    return block;
  }
  std::size_t size = *header == kSoh ? 128 : 1024;
  block.raw.push_back(static_cast<char>(*header));
  // The extra 4 bytes are the number, the complement and the two CRC bytes; the header byte was
  // read already.
  for (std::size_t i = 0; i < size + 4; ++i) {
    auto byte = sim.ReadByte(1000ms);
    // On a time-out mid-block, the status stays damaged and raw holds what arrived.
    if (!byte) return block;
    block.raw.push_back(static_cast<char>(*byte));
  }
  auto number = static_cast<std::uint8_t>(block.raw[1]);
  auto complement = static_cast<std::uint8_t>(block.raw[2]);
  std::string data = block.raw.substr(3, size);
  std::uint16_t crc = static_cast<std::uint16_t>((static_cast<std::uint8_t>(block.raw[3 + size]) << 8) |
                                                 static_cast<std::uint8_t>(block.raw[4 + size]));
  // The number plus the complement must be 0xFF mod 256; for example, 3 pairs with 0xFC.
  if (static_cast<std::uint8_t>(number + complement) != 0xFF || Crc16Xmodem(data) != crc) {
    sim.ReadFor(30ms);
    return block;
  }
  block.status = 0;
  block.number = number;
  block.data = data;
  return block;
}

}  // namespace

ClientReceiveResult ClientReceive(SimProcess& sim) {
  ClientReceiveResult result;
  std::size_t size = 0;
  // Asks with C for the header up to ten times, and sends a NAK after a damaged reply.
  for (int tries = 0;; ++tries) {
    if (tries == 10) return result;
    sim.Send("C");
    RawBlock header = ReadRawBlock(sim);
    if (header.status == 0 && header.number == 0) {
      auto end = header.data.find('\0');
      result.name = header.data.substr(0, end);
      std::string_view rest = std::string_view(header.data).substr(end + 1);
      // from_chars stops at the first non-digit, such as the NUL after the size.
      std::from_chars(rest.data(), rest.data() + rest.size(), size);
      break;
    }
    if (header.status == 4) sim.Send("\x15");
  }
  // ACKs the header, then sends C to ask for the data blocks.
  sim.Send("\x06");
  sim.Send("C");
  std::uint8_t expected = 1;
  for (int failures = 0; failures < 10;) {
    RawBlock block = ReadRawBlock(sim);
    if (block.status == 1) {
      sim.Send("\x06");
      sim.Send("C");
      ReadRawBlock(sim);
      sim.Send("\x06");
      // Blocks carry padding past the end of the file, and the size from the header cuts it off;
      // for example, 1500 bytes are kept from 2048 received.
      result.data.resize(std::min(result.data.size(), size));
      result.ok = true;
      return result;
    }
    if (block.status == 2) return result;
    if (block.status == 0) {
      // Only the first good block's raw bytes are kept.
      if (result.first_block_raw.empty()) result.first_block_raw = block.raw;
      result.block_numbers.push_back(block.number);
      result.block_sizes.push_back(static_cast<int>(block.data.size()));
      // A block the device sends again is ACKed but not added to the data.
      if (block.number == static_cast<std::uint8_t>(expected - 1)) {
        ++result.repeats;
        sim.Send("\x06");
        continue;
      }
      if (block.number == expected) {
        result.data += block.data;
        ++expected;
        failures = 0;
        sim.Send("\x06");
        continue;
      }
    }
    // Damaged blocks, time-outs and out-of-order numbers each get a NAK. Ten failures in a row
    // with no good new block end the receive with two CANs.
    ++result.damaged;
    ++failures;
    sim.Send("\x15");
  }
  sim.Send("\x18\x18");
  return result;
}

}  // namespace quillon::sim::testing
