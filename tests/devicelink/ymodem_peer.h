#pragma once
// The device's side of a YModem transfer, in memory, reacting to what the program writes on a
// ScriptedLink. Faults are scripted per block: refusals, damaged or missing bytes, repeated blocks.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devicelink/ymodem.h"
#include "scripted_link.h"

namespace quillon::test {

inline std::string Frame(std::string data, int number, bool longBlock) {
  data.resize(longBlock ? kLongBlock : kShortBlock, '\0');
  const std::uint16_t crc = Crc16Xmodem(data);
  std::string frame;
  frame += static_cast<char>(longBlock ? kSTX : kSOH);
  frame += static_cast<char>(number & 0xFF);
  frame += static_cast<char>(255 - (number & 0xFF));
  frame += data;
  frame += static_cast<char>(crc >> 8);
  frame += static_cast<char>(crc & 0xFF);
  return frame;
}

// Receives the program's upload. Answers every frame (ACK, or NAK while refusals are scripted), EOT
// with ACK then "C", and the closing empty header with ACK followed by finalText (the console reply).
class DeviceReceiver {
 public:
  explicit DeviceReceiver(ScriptedLink& link) : link_(link) {}

  std::map<int, int> refusals;  // block index (0 = header) -> how many times to NAK it
  int eotRefusals = 0;          // NAKs for EOT before the ACK
  int cancelAtBlock = -1;       // answer CAN instead of ACK to this block index
  bool silentAfterHeader = false;
  bool loseCloseAck = false;  // the ACK of the closing header is lost: only finalText follows it
  std::string finalText = "OK\r\n#";
  std::size_t chunk = 0;

  // What arrived.
  std::string headerName;
  std::string headerSize;
  std::vector<std::string> blocks;  // data blocks as accepted, in order
  std::vector<int> numbers;         // their block numbers
  int frames = 0;                   // frames seen, repetitions included
  int badFrames = 0;                // frames with a wrong CRC or length
  bool ended = false;               // the closing header arrived
  int cancels = 0;

  // Returns true when the write belonged to the transfer.
  bool OnWrite(const std::string& w) {
    if (ended) return false;
    const auto first = static_cast<std::uint8_t>(w[0]);
    if (w.size() == 1 && first == kCAN) {
      ++cancels;
      return true;
    }
    if (w.size() == 1 && first == kEOT) {
      if (eotRefusals > 0) {
        --eotRefusals;
        Answer(std::string(1, static_cast<char>(kNAK)));
      } else {
        Answer(std::string(1, static_cast<char>(kACK)) + "C");
      }
      return true;
    }
    if (first != kSOH && first != kSTX) return false;
    ++frames;
    const std::size_t length = first == kSTX ? kLongBlock : kShortBlock;
    if (w.size() != length + 5 || Crc16Xmodem(w.substr(3, length)) != ((static_cast<std::uint8_t>(w[length + 3]) << 8) |
                                                                       static_cast<std::uint8_t>(w[length + 4]))) {
      ++badFrames;
      Answer(std::string(1, static_cast<char>(kNAK)));
      return true;
    }
    const int number = static_cast<std::uint8_t>(w[1]);
    const std::string data = w.substr(3, length);
    const int index = headerSeen_ ? static_cast<int>(blocks.size()) + 1 : 0;
    if (index == cancelAtBlock) {
      Answer(std::string(1, static_cast<char>(kCAN)) + static_cast<char>(kCAN));
      return true;
    }
    if (refusals[index] > 0) {
      --refusals[index];
      Answer(std::string(1, static_cast<char>(kNAK)));
      return true;
    }
    if (!headerSeen_) {
      headerSeen_ = true;
      headerName = data.substr(0, data.find('\0'));
      const std::size_t sizeAt = data.find('\0') + 1;
      headerSize = data.substr(sizeAt, data.find('\0', sizeAt) - sizeAt);
      if (!silentAfterHeader) Answer(std::string(1, static_cast<char>(kACK)) + "C");
      return true;
    }
    if ((number == 0 && length == kShortBlock && data == std::string(kShortBlock, '\0'))) {
      ended = true;
      Answer(loseCloseAck ? finalText : std::string(1, static_cast<char>(kACK)) + finalText);
      return true;
    }
    blocks.push_back(data);
    numbers.push_back(number);
    Answer(std::string(1, static_cast<char>(kACK)));
    return true;
  }

 private:
  void Answer(const std::string& bytes) { link_.Deliver(bytes, 1, chunk); }

  ScriptedLink& link_;
  bool headerSeen_ = false;
};

// Sends a file to the program's receiver: the header on the first "C", data blocks on ACK, the same
// block again on NAK, EOT after the last block, the closing empty header on the next "C", then
// finalText after its ACK.
class DeviceSender {
 public:
  DeviceSender(ScriptedLink& link, std::string name, std::string content)
      : link_(link), name_(std::move(name)), content_(std::move(content)) {}

  std::string sizeField;         // header's size text; defaults to the content's size
  std::set<int> damageOnce;      // block index (1-based) whose first sending has one byte flipped
  std::set<int> dropByteOnce;    // block index whose first sending misses its last byte
  std::set<int> repeatOnce;      // block index sent twice in a row (the device missed our ACK)
  std::set<int> loseHeaderOnce;  // block index whose first sending misses its header byte
  bool emptyBatch = false;       // answer the first "C" with EOT
  bool emptyHeader = false;      // answer the first "C" with an all-zero header
  bool cancelAfterHeader = false;
  bool shortBlocks = false;  // 128-byte data blocks
  std::string finalText = "OK\r\n#";
  std::size_t chunk = 0;

  int naks = 0;
  int cancels = 0;
  int sentFrames = 0;
  bool finished = false;

  bool OnWrite(const std::string& w) {
    if (finished || w.size() != 1) return false;
    const auto byte = static_cast<std::uint8_t>(w[0]);
    switch (state_) {
      case State::WaitHeaderRequest:
        if (byte != kCRC) return false;
        if (emptyBatch) {
          Send(std::string(1, static_cast<char>(kEOT)));
          state_ = State::WaitClose;
          return true;
        }
        SendHeader();
        state_ = State::HeaderSent;
        return true;
      case State::HeaderSent:
        if (byte == kACK) {
          if (cancelAfterHeader) {
            Send(std::string(2, static_cast<char>(kCAN)));
            finished = true;
          } else if (emptyHeader) {
            finished = true;
            Send(finalText);
          } else {
            state_ = State::WaitDataRequest;
          }
        } else if (byte == kNAK || byte == kCRC) {
          ++naks;
          SendHeader();
        } else if (byte == kCAN) {
          ++cancels;
        }
        return true;
      case State::WaitDataRequest:
        if (byte == kCRC) SendBlock(false);
        if (byte == kCAN) ++cancels;
        state_ = State::Data;
        return true;
      case State::Data:
        if (byte == kACK && repeatPending_) {
          repeatPending_ = false;  // this ACK "was lost": the block comes again
        } else if (byte == kACK) {
          ++current_;
          SendBlock(false);
        } else if (byte == kNAK) {
          ++naks;
          SendBlock(true);
        } else if (byte == kCAN) {
          ++cancels;
          finished = true;
        }
        return true;
      case State::EotSent:
        if (byte == kACK) state_ = State::WaitCloseRequest;
        if (byte == kNAK) Send(std::string(1, static_cast<char>(kEOT)));
        if (byte == kCAN) ++cancels;
        return true;
      case State::WaitCloseRequest:
        if (byte == kCRC) {
          Send(Frame({}, 0, false));
          state_ = State::WaitClose;
        }
        return true;
      case State::WaitClose:
        if (byte == kACK) {
          finished = true;
          Send(finalText);
        }
        return true;
    }
    return false;
  }

 private:
  enum class State { WaitHeaderRequest, HeaderSent, WaitDataRequest, Data, EotSent, WaitCloseRequest, WaitClose };

  void Send(const std::string& bytes) { link_.Deliver(bytes, 1, chunk); }
  void SendHeader() {
    std::string header = name_;
    header += '\0';
    header += sizeField.empty() && !emptyHeader ? std::to_string(content_.size()) : sizeField;
    if (emptyHeader) header.clear();
    Send(Frame(header, 0, false));
  }
  void SendBlock(bool again) {
    const std::size_t size = shortBlocks ? kShortBlock : kLongBlock;
    const std::size_t count = (content_.size() + size - 1) / size;
    if (static_cast<std::size_t>(current_) > count) {
      Send(std::string(1, static_cast<char>(kEOT)));
      state_ = State::EotSent;
      return;
    }
    const int index = current_;
    std::string frame = Frame(content_.substr((index - 1) * size, size), index % 256, !shortBlocks);
    ++sentFrames;
    if (!again && damageOnce.erase(index)) frame[10] ^= 0x40;
    if (!again && dropByteOnce.erase(index)) frame.pop_back();
    if (!again && loseHeaderOnce.erase(index)) frame.erase(0, 1);
    if (!again && repeatOnce.erase(index)) {
      Send(frame);
      Send(frame);
      repeatPending_ = true;
      return;
    }
    Send(frame);
  }

  ScriptedLink& link_;
  std::string name_;
  std::string content_;
  State state_ = State::WaitHeaderRequest;
  int current_ = 1;
  bool repeatPending_ = false;
};

}  // namespace quillon::test
