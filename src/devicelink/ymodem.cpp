#include "devicelink/ymodem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "devicelink/device_text.h"
#include "devicelink/reply_parser.h"

namespace quillon {
namespace {

constexpr int kAnswerWaitMs = 5000;
constexpr int kByteWaitMs = 1000;
constexpr int kMaxTries = 10;
// A sender that ends a file sends EOT and then waits for our answer, so a true EOT is followed by
// silence. Bytes right behind it mean it was the number of a block whose header byte was lost.
constexpr int kEotQuietMs = 100;
// A line is taken as calm again after this long without a byte.
constexpr int kQuietMs = 100;

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    table[i] = crc;
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

std::string FileProgressText(const std::string& name, const std::string& what) {
  return "Файл: " + name + ": " + what;
}

void ShowTransferProgress(ConsoleSession& session, const std::string& name, int percent) {
  const std::string text = FileProgressText(name, std::to_string(percent) + "%");
  if (session.firmwareProgress) {
    session.Report().SetProgramProgress(percent);
    session.Report().SetProgramText(text);
  } else {
    session.Report().SetStatusText(1, text);
  }
}

void SendCancel(ConsoleSession& session) {
  session.SendByte(kCAN);
  session.SendByte(kCAN);
}

// The header's file name, cut so that name, size and their terminators fit into 128 bytes.
std::string HeaderBlock(std::string deviceName, std::uintmax_t size) {
  const std::string sizeText = std::to_string(size);
  const std::size_t room = kShortBlock - sizeText.size() - 2;
  if (deviceName.size() > room) deviceName.resize(room);
  std::string block = deviceName;
  block += '\0';
  block += sizeText;
  return block;
}

// Reads what is left of a refused block so that it is not taken for the next header.
void DiscardRestOfBlock(ConsoleSession& session, std::size_t remaining) {
  std::uint8_t byte = 0;
  while (remaining-- > 0 && session.ReadByte(kByteWaitMs, byte) == trOk) {
  }
  session.PurgeInput();
}

// Lets a damaged block pass: reads until the line has been quiet for a moment (at most a block's worth
// and a little more, so a chattering line cannot hold us), then purges. The sender's repetition after
// our NAK then starts on a clean line instead of behind the tail of the damaged block.
// Returns trCancelled when the user stopped, trLineLost when the line went away, else trOk.
TransferResult LetBlockPass(ConsoleSession& session) {
  std::uint8_t byte = 0;
  for (std::size_t i = 0; i < kLongBlock + 8; ++i) {
    const TransferResult waited = session.ReadByte(kQuietMs, byte);
    if (waited == trCancelled || waited == trLineLost) return waited;
    if (waited != trOk) break;
  }
  session.PurgeInput();
  return trOk;
}

struct FileHeader {
  std::string deviceName;
  std::optional<std::uintmax_t> size;  // none when the sender did not give one
};

FileHeader ParseHeader(const std::string& data) {
  FileHeader header;
  const std::size_t end = data.find('\0');
  header.deviceName = data.substr(0, end);
  if (end == std::string::npos) return header;
  std::uintmax_t size = 0;
  std::size_t i = end + 1;
  const std::size_t first = i;
  for (; i < data.size() && data[i] >= '0' && data[i] <= '9' && i - first < 19; ++i) size = size * 10 + (data[i] - '0');
  if (i > first) header.size = size;
  return header;
}

// The received file; each failing call keeps the system's reason.
class ReceiveTarget {
 public:
  bool Open(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    errno = 0;
    file_.open(path, std::ios::binary | std::ios::trunc);
    return Check(file_.is_open());
  }
  bool Write(std::string_view bytes) {
    errno = 0;
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Check(static_cast<bool>(file_));
  }
  bool Close() {
    if (!file_.is_open()) return true;
    errno = 0;
    file_.close();
    return Check(!file_.fail());
  }
  const std::string& Reason() const { return reason_; }

 private:
  bool Check(bool ok) {
    if (!ok) reason_ = errno != 0 ? std::strerror(errno) : "ошибка записи";
    return ok;
  }

  std::ofstream file_;
  std::string reason_;
};

// The name the device sent, fit to be shown: its control bytes as "?".
std::string ShownName(std::string_view deviceName) {
  std::string shown(deviceName);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return FromDeviceText(shown);
}

TransferResult FailReceive(ConsoleSession& session, ReceiveTarget& target, TransferResult code) {
  SendCancel(session);
  session.PurgeInput();
  target.Close();
  return code;
}

// A block whose wait failed: a time-out (or a damaged block let pass) is the block's own fault; Stop or a
// lost line ends the wait.
ReceivedBlock EndedBlock(ReceivedBlock& block, TransferResult waited, BlockResult onTimeout) {
  if (waited == trTimeout || waited == trOk) {
    block.result = onTimeout;
  } else {
    block.result = brWaitEnded;
    block.waitResult = waited;
  }
  return block;
}

}  // namespace

std::uint16_t Crc16Step(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>(kCrcTable[crc >> 8] ^ ((crc << 8) & 0xFF00) ^ byte);
}

std::uint16_t Crc16Xmodem(std::string_view data) {
  std::uint16_t crc = 0;
  for (char c : data) crc = Crc16Step(crc, static_cast<std::uint8_t>(c));
  crc = Crc16Step(crc, 0);
  return Crc16Step(crc, 0);
}

TransferResult SendBlock(ConsoleSession& session, std::string_view data, int number, bool longBlock) {
  const std::size_t length = longBlock ? kLongBlock : kShortBlock;
  std::string payload(data.substr(0, length));
  payload.resize(length, '\0');
  const std::uint16_t crc = Crc16Xmodem(payload);
  std::string frame;
  frame.reserve(length + 5);
  frame += static_cast<char>(longBlock ? kSTX : kSOH);
  frame += static_cast<char>(number & 0xFF);
  frame += static_cast<char>(255 - (number & 0xFF));
  frame += payload;
  frame += static_cast<char>(crc >> 8);
  frame += static_cast<char>(crc & 0xFF);
  for (int attempt = 0; attempt < kMaxTries; ++attempt) {
    session.SendText(frame);
    for (;;) {
      std::uint8_t answer = 0;
      if (const TransferResult waited = session.ReadByte(kAnswerWaitMs, answer); waited != trOk) return waited;
      if (answer == kACK) return trOk;
      if (answer == kCAN) return trTransferInterrupted;
      if (answer == kNAK) {
        session.lineErrorSeen = true;
        break;
      }
    }
  }
  return trTooManyFailures;
}

namespace {

// The empty block that closes the batch. Its ACK can be lost while the device, done with the transfer,
// already answers on its console; the bytes of that answer then arrive in place of the ACK. They are
// collected up to the prompt and handed back in consoleReply, so that the device's own answer decides
// instead of a wait that ends by time-out.
TransferResult SendClosingBlock(ConsoleSession& session, std::string* consoleReply) {
  std::string frame;
  frame += static_cast<char>(kSOH);
  frame += '\0';
  frame += static_cast<char>(0xFF);
  frame += std::string(kShortBlock + 2, '\0');  // the CRC of zeros is zero
  std::string text;
  for (int attempt = 0; attempt < kMaxTries; ++attempt) {
    session.SendText(frame);
    for (;;) {
      std::uint8_t answer = 0;
      if (const TransferResult waited = session.ReadByte(kAnswerWaitMs, answer); waited != trOk) return waited;
      if (answer == kACK) return trOk;
      if (answer == kCAN) return trTransferInterrupted;
      if (answer == kNAK) break;
      text += static_cast<char>(answer);
      if (consoleReply && ParseReply(text).complete) {
        *consoleReply = text;
        return trOk;
      }
    }
  }
  return trTooManyFailures;
}

}  // namespace

ReceivedBlock ReceiveBlock(ConsoleSession& session, int expected) {
  ReceivedBlock block;
  std::uint8_t byte = 0;
  if (const TransferResult waited = session.ReadByte(kByteWaitMs, byte); waited != trOk) {
    return EndedBlock(block, waited, brNoHeader);
  }
  switch (byte) {
    case kSOH:
      break;
    case kSTX:
      block.longBlock = true;
      break;
    case kEOT:
    case kCAN: {
      // Block numbers 4 and 24 (and every 256th after them) are these bytes too: only an EOT that
      // stands alone, or two CANs in a row, end the transfer.
      const bool eot = byte == kEOT;
      std::uint8_t next = 0;
      const TransferResult waited = session.ReadByte(eot ? kEotQuietMs : kByteWaitMs, next);
      if (waited == trCancelled || waited == trLineLost) return EndedBlock(block, waited, brBadHeader);
      if (eot && waited != trOk) {
        block.result = brEnd;
      } else if (!eot && waited == trOk && next == kCAN) {
        block.result = brCancel;
      } else {
        return EndedBlock(block, LetBlockPass(session), brBadHeader);
      }
      return block;
    }
    default:
      return EndedBlock(block, LetBlockPass(session), brBadHeader);
  }
  const std::size_t length = block.longBlock ? kLongBlock : kShortBlock;
  std::uint8_t number = 0;
  std::uint8_t complement = 0;
  for (std::uint8_t* target : {&number, &complement}) {
    if (const TransferResult waited = session.ReadByte(kByteWaitMs, *target); waited != trOk) {
      return EndedBlock(block, waited, brTimeout);
    }
  }
  const bool intact = number == static_cast<std::uint8_t>(255 - complement);
  const bool repeated = intact && number == static_cast<std::uint8_t>(expected - 1);
  if (!intact || (number != expected && !repeated)) {
    DiscardRestOfBlock(session, length + 2);
    block.result = brBadNumber;
    return block;
  }
  block.data.reserve(length);
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < length + 2; ++i) {
    if (const TransferResult waited = session.ReadByte(kByteWaitMs, byte); waited != trOk) {
      return EndedBlock(block, waited, brTimeout);
    }
    crc = Crc16Step(crc, byte);
    if (i < length) block.data += static_cast<char>(byte);
  }
  if (repeated) {
    block.result = brRepeated;
    block.data.clear();
    return block;
  }
  if (crc != 0) {
    session.PurgeInput();
    block.result = brBadCrc;
    return block;
  }
  block.result = brOk;
  return block;
}

TransferResult YmodemSend(ConsoleSession& session, const std::string& path, std::string* consoleReply) {
  if (consoleReply) consoleReply->clear();
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!file.is_open() || error) return trNoFile;
  const std::string name = std::filesystem::path(path).filename().string();
  session.Report().SetStatusText(1, FileProgressText(name, std::to_string(size) + " байт"));

  auto fail = [&](TransferResult code) {
    file.close();
    SendCancel(session);
    return code;
  };

  if (TransferResult sent = SendBlock(session, HeaderBlock(ToDeviceText(name), size), 0, false); sent != trOk)
    return fail(sent);
  const std::uintmax_t blocks = (size + kLongBlock - 1) / kLongBlock;
  std::string buffer(kLongBlock, '\0');
  for (std::uintmax_t i = 1; i <= blocks; ++i) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    file.read(buffer.data(), static_cast<std::streamsize>(kLongBlock));
    if (file.bad()) return fail(trNoFile);
    if (TransferResult sent = SendBlock(session, buffer, static_cast<int>(i % 256), true); sent != trOk)
      return fail(sent);
    ShowTransferProgress(session, name, static_cast<int>(std::min<std::uintmax_t>(100, i * kLongBlock * 100 / size)));
  }

  bool acknowledged = false;
  for (int attempt = 0; attempt < kMaxTries && !acknowledged; ++attempt) {
    session.SendByte(kEOT);
    std::uint8_t answer = 0;
    // After the header of an empty file the receiver's request for data is still on its way; it is no
    // answer to the EOT.
    do {
      if (TransferResult waited = session.ReadByte(kAnswerWaitMs, answer); waited != trOk) return fail(waited);
    } while (answer == kCRC && blocks == 0 && attempt == 0);
    acknowledged = answer == kACK;
  }
  if (!acknowledged) return fail(trTooManyFailures);

  std::uint8_t request = 0;
  if (TransferResult waited = session.ReadByte(kAnswerWaitMs, request); waited != trOk) return fail(waited);
  if (request != kCRC) return fail(trTimeout);
  if (TransferResult sent = SendClosingBlock(session, consoleReply); sent != trOk) return fail(sent);
  file.close();
  return trOk;
}

TransferResult YmodemReceive(ConsoleSession& session, const std::string& folder, std::string& fileName) {
  fileName.clear();
  ReceiveTarget target;
  session.PurgeInput();

  // The file header.
  ReceivedBlock header;
  int requests = 0;
  int failures = 0;
  for (;;) {
    session.SendByte(kCRC);
    header = ReceiveBlock(session, 0);
    if (header.result == brOk) break;
    if (header.result == brEnd) {  // an empty batch: the sender still waits for its EOT to be taken
      session.SendByte(kACK);
      return trOk;
    }
    if (header.result == brCancel) return FailReceive(session, target, trTransferInterrupted);
    if (header.result == brWaitEnded) return FailReceive(session, target, header.waitResult);
    // Both counts run over the whole wait for the header, so it ends after at most twenty tries.
    if (header.result == brTimeout || header.result == brBadNumber || header.result == brBadCrc) {
      session.lineErrorSeen = true;
      if (++failures >= kMaxTries) return FailReceive(session, target, trTooManyFailures);
      session.SendByte(kNAK);
    } else if (++requests >= kMaxTries) {
      return FailReceive(session, target, trFileTimeout);
    }
  }
  const FileHeader file = ParseHeader(header.data);
  if (file.deviceName.empty()) {  // an empty batch
    session.SendByte(kACK);
    return trOk;
  }
  if (!IsPlainFileName(file.deviceName)) {
    session.fileFault = {ShownName(file.deviceName), {}};
    return FailReceive(session, target, trBadFileName);
  }
  const std::string name = FromDeviceText(file.deviceName);
  session.Report().SetStatusText(1, FileProgressText(name, file.size ? std::to_string(*file.size) + " байт" : "?"));
  const std::filesystem::path targetPath = std::filesystem::path(folder) / name;
  // Whatever stops the receipt from here on, the caller learns which file it left.
  auto writeFailed = [&] {
    session.fileFault = {targetPath.string(), target.Reason()};
    return FailReceive(session, target, trWriteFailed);
  };
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(folder), ignored);
  if (!target.Open(targetPath)) return writeFailed();
  fileName = name;
  session.SendByte(kACK);
  session.SendByte(kCRC);

  // The data blocks. Every answer that brings no new block counts towards the limit, repeats included,
  // so no sender and no line can keep the receiver waiting without end.
  int expected = 1;
  failures = 0;
  std::uintmax_t received = 0;
  bool anyData = false;
  auto refuse = [&]() -> std::optional<TransferResult> {
    session.lineErrorSeen = true;
    if (++failures >= kMaxTries) return FailReceive(session, target, trTooManyFailures);
    session.SendByte(kNAK);
    return std::nullopt;
  };
  for (;;) {
    ReceivedBlock block = ReceiveBlock(session, expected);
    switch (block.result) {
      case brOk: {
        failures = 0;
        anyData = true;
        std::size_t useful = block.data.size();
        if (file.size) useful = static_cast<std::size_t>(std::min<std::uintmax_t>(useful, *file.size - received));
        if (!target.Write(std::string_view(block.data).substr(0, useful))) return writeFailed();
        expected = (expected + 1) % 256;
        received += block.data.size();
        if (file.size) received = std::min(received, *file.size);
        session.SendByte(kACK);
        const int percent = !file.size || *file.size == 0 ? 100 : static_cast<int>(received * 100 / *file.size);
        session.Report().SetStatusText(1, FileProgressText(name, std::to_string(std::min(percent, 100)) + "%"));
        break;
      }
      case brRepeated:
        // The sender missed our ACK; when that was the header's, it also waits for the request again.
        if (++failures >= kMaxTries) return FailReceive(session, target, trTooManyFailures);
        session.SendByte(kACK);
        if (!anyData) session.SendByte(kCRC);
        break;
      case brEnd: {
        // An end before the announced size is a damaged block, not a short file.
        if (file.size && received < *file.size) {
          if (auto failed = refuse()) return *failed;
          break;
        }
        session.SendByte(kACK);
        session.SendByte(kCRC);
        ReceiveBlock(session, 0);
        session.SendByte(kACK);
        if (!target.Close()) return writeFailed();
        session.Report().SetStatusText(1, FileProgressText(name, "загрузка завершена"));
        return trOk;
      }
      case brCancel:
        return FailReceive(session, target, trTransferInterrupted);
      case brWaitEnded:
        return FailReceive(session, target, block.waitResult);
      case brNoHeader:
      case brBadHeader:
      case brTimeout:
      case brBadNumber:
      case brBadCrc:
        if (auto failed = refuse()) return *failed;
        break;
    }
  }
}

bool IsPlainFileName(std::string_view deviceName) {
  if (deviceName.empty() || deviceName.size() > 255) return false;
  if (deviceName.find("..") != std::string_view::npos) return false;
  for (char c : deviceName) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return deviceName != ".";
}

}  // namespace quillon
