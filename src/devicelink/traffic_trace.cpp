/*
 * Turns the raw bytes of both directions into readable trace lines. Chunk adds bytes to that
 * direction's pending buffer, after formatting the other direction's pending bytes as final, so
 * lines follow the turns of the conversation. Format splits a buffer into quoted text, named
 * YModem control bytes and block summaries with a CRC check. It holds back a tail that may still
 * grow into a block or a secret. Secrets are shown as *** and come from AddSecret, from bytes
 * written as secret and from reply fields learnt after a watched command.
 */
#include "devicelink/traffic_trace.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "devicelink/ymodem.h"
#include "model/text.h"

namespace quillon {
namespace {

constexpr std::size_t kHeaderBytes = 3;
constexpr std::size_t kCrcBytes = 2;
constexpr std::size_t kHexBytesPerLine = 32;
constexpr std::string_view kMask = "***";

std::uint8_t Byte(char c) {
  return static_cast<std::uint8_t>(c);
}

// The YModem control bytes that travel alone; shown by name.
const char* ControlName(std::uint8_t byte) {
  switch (byte) {
    case kEOT:
      return "EOT";
    case kACK:
      return "ACK";
    case kNAK:
      return "NAK";
    case kCAN:
      return "CAN";
    default:
      return nullptr;
  }
}

// Bytes without a readable form in code page 1251 (0x98 is undefined there).
bool IsControl(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  std::size_t plain = 0;
  auto flushPlain = [&](std::size_t end) {
    // Plain runs are converted from code page 1251 in one piece. Control bytes without a short
    // escape become \xNN, so byte 0x01 is written \x01.
    if (end > plain) out += Cp1251ToUtf8(bytes.substr(plain, end - plain));
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = Byte(bytes[i]);
    if (!IsControl(byte) && byte != '\\' && byte != '"') continue;
    flushPlain(i);
    plain = i + 1;
    switch (byte) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default: {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
      }
    }
  }
  flushPlain(bytes.size());
}

std::string HexLines(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += kHexBytesPerLine) {
    // Each line takes 32 bytes and is indented past the time column: 70 bytes give lines of 32, 32
    // and 6.
    out += "\n        ";
    for (std::size_t i = at; i < std::min(bytes.size(), at + kHexBytesPerLine); ++i) {
      out += ' ';
      out += kDigits[Byte(bytes[i]) >> 4];
      out += kDigits[Byte(bytes[i]) & 0x0F];
    }
  }
  return out;
}

std::size_t BlockFrameSize(std::uint8_t start) {
  return kHeaderBytes + (start == kSOH ? kShortBlock : kLongBlock) + kCrcBytes;
}

// A block header: the start byte, the number and its complement.
bool IsBlockHeader(std::string_view bytes) {
  // A block number and its complement add up to 0xFF, so block 1 carries 0xFE.
  return bytes.size() >= kHeaderBytes && (Byte(bytes[0]) == kSOH || Byte(bytes[0]) == kSTX) &&
         Byte(bytes[1]) + Byte(bytes[2]) == 0xFF;
}

}  // namespace

std::string QuotedTraceText(std::string_view bytes) {
  std::string out = "\"";
  AppendEscaped(out, bytes);
  out += '"';
  return out;
}

void TrafficTraceFormatter::AddSecret(std::string_view secret) {
  // Empty and repeated secrets are ignored. The list is kept longest first, so at any position the
  // longest secret matches: with "1234" and "12345", the whole "12345" is masked.
  if (secret.empty() || std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
  secrets_.emplace_back(secret);
  std::stable_sort(secrets_.begin(), secrets_.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void TrafficTraceFormatter::AddSecretReplyFields(std::string_view command, std::size_t count) {
  replyCommand_ = command;
  replyFields_ = count;
}

std::vector<std::string> TrafficTraceFormatter::Chunk(long long ms, TraceDirection direction, std::string_view bytes,
                                                      bool secret) {
  if (secret) {
    std::string_view learnt = bytes;
    while (!learnt.empty() && (learnt.back() == '\r' || learnt.back() == '\n')) learnt.remove_suffix(1);
    AddSecret(learnt);
  }
  // The other side has answered: what it left unfinished will not be finished.
  const TraceDirection other = direction == TraceDirection::Sent ? TraceDirection::Received : TraceDirection::Sent;
  // These bytes are formatted as final, so the other side's tail is no longer held back for a
  // block or a secret.
  std::vector<std::string> lines = Format(other, true);
  Pending& pending = pending_[static_cast<int>(direction)];
  pending.bytes.append(bytes);
  pending.ms = ms;
  if (direction == TraceDirection::Sent && replyFields_ > 0 && !replyCommand_.empty() &&
      bytes.find(replyCommand_) != std::string_view::npos) {
    // The first count words of the next reply are then learnt as secrets before that reply is
    // shown.
    awaitedFields_ = replyFields_;
  }
  std::vector<std::string> more = Format(direction, false);
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::vector<std::string> TrafficTraceFormatter::Flush() {
  std::vector<std::string> lines = Format(TraceDirection::Sent, true);
  std::vector<std::string> more = Format(TraceDirection::Received, true);
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Reads up to awaitedFields_ words, separated by bytes up to space. While the last word may still
// continue, it returns false and keeps awaitedFields_, so the same text is scanned again with more
// bytes; words already learnt are then ignored as duplicates. For the reply "  1234 5678 OK" with
// two awaited fields, both numbers become secrets.
bool TrafficTraceFormatter::LearnReplyFields(std::string_view text, bool final) {
  const auto isBlank = [](char c) { return Byte(c) <= ' '; };
  std::size_t at = 0;
  for (std::size_t learnt = 0; learnt < awaitedFields_; ++learnt) {
    while (at < text.size() && isBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    // The word may go on in the next chunk.
    if (at == text.size() && !final) return false;
    const std::string_view word = text.substr(start, at - start);
    // An error or another reply; one digit would mask every digit of the trace.
    if (word.size() < 2 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      break;
    }
    AddSecret(word);
  }
  // Cleared after any complete pass, so each watched command teaches one reply.
  awaitedFields_ = 0;
  return true;
}

std::vector<std::string> TrafficTraceFormatter::Format(TraceDirection direction, bool final) {
  Pending& pending = pending_[static_cast<int>(direction)];
  // Until the fields are learnt, the whole received buffer is held, so no line shows a password
  // before it is known.
  if (direction == TraceDirection::Received && awaitedFields_ > 0 && !LearnReplyFields(pending.bytes, final)) {
    return {};
  }
  const std::string_view bytes = pending.bytes;
  std::string line;
  std::string hex;
  auto addPart = [&](const std::string& part) {
    if (!line.empty()) line += ' ';
    line += part;
  };
  std::size_t textStart = 0;
  std::size_t at = 0;
  std::size_t kept = bytes.size();  // where the bytes held for the next chunk begin
  auto addText = [&](std::size_t end) {
    if (end > textStart) addPart(MaskedText(bytes.substr(textStart, end - textStart)));
  };
  while (at < bytes.size()) {
    const std::uint8_t byte = Byte(bytes[at]);
    // A start byte whose header check fails is treated as an ordinary byte of text.
    if (byte == kSOH || byte == kSTX) {
      const std::string_view rest = bytes.substr(at);
      const std::size_t frame = BlockFrameSize(byte);
      // With fewer than three bytes the header cannot be judged yet, so they are held unless the
      // call is final.
      if (rest.size() < kHeaderBytes && !final) {
        kept = at;
        break;
      }
      if (IsBlockHeader(rest)) {
        addText(at);
        textStart = at;
        // A valid header with only part of its frame is held from its start byte.
        if (rest.size() < frame && !final) {
          kept = at;
          break;
        }
        const std::string_view block = rest.substr(0, std::min(frame, rest.size()));
        // Reached only when final: the partial block is reported with its byte count.
        if (block.size() < frame) {
          addPart("неполный блок: " + std::to_string(block.size()) + " байт");
        } else {
          // Running the CRC over the data and its two CRC bytes gives zero for an intact block.
          const bool crcGood = Crc16Xmodem(block.substr(kHeaderBytes)) == 0;
          // The size shown is the data size of the block type, and the number is the header's
          // second byte.
          addPart("блок " + std::to_string(Byte(block[1])) + ": " + std::to_string(frame - kHeaderBytes - kCrcBytes) +
                  " байт, CRC " + (crcGood ? "верна" : "неверна"));
        }
        if (blockData_) hex += HexLines(block);
        at += block.size();
        textStart = at;
        continue;
      }
    }
    // Every such byte outside a block ends the text before it and is shown by name.
    if (const char* name = ControlName(byte)) {
      addText(at);
      addPart(name);
      textStart = at + 1;
    }
    ++at;
  }
  if (kept == bytes.size() && !final) {
    // A tail that begins a secret is held back: with the secret "4321" and text ending in "43",
    // two bytes wait for the next chunk.
    kept = bytes.size() - PossibleSecretStart(bytes.substr(textStart));
  }
  addText(kept);
  std::vector<std::string> lines;
  if (!line.empty() || !hex.empty()) {
    char time[24];
    std::snprintf(time, sizeof time, "%8lld ", pending.ms);
    lines.push_back(time + std::string(direction == TraceDirection::Sent ? "-> " : "<- ") + line + hex);
  }
  pending.bytes.erase(0, kept);
  return lines;
}

std::string TrafficTraceFormatter::MaskedText(std::string_view text) const {
  std::string out = "\"";
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Each position tries the secrets longest first. A match is replaced by the mask and scanning
    // resumes after it, so masks never overlap.
    auto secret = std::find_if(secrets_.begin(), secrets_.end(),
                               [&](const std::string& s) { return text.substr(at, s.size()) == s; });
    if (secret == secrets_.end()) {
      ++at;
      continue;
    }
    AppendEscaped(out, text.substr(plain, at - plain));
    out += kMask;
    at += secret->size();
    plain = at;
  }
  AppendEscaped(out, text.substr(plain));
  out += '"';
  return out;
}

std::size_t TrafficTraceFormatter::PossibleSecretStart(std::string_view text) const {
  // Only the part after the last whole secret counts: a secret already masked is not held again.
  std::size_t from = 0;
  for (std::size_t at = 0; at < text.size();) {
    auto secret = std::find_if(secrets_.begin(), secrets_.end(),
                               [&](const std::string& s) { return text.substr(at, s.size()) == s; });
    at += secret == secrets_.end() ? 1 : secret->size();
    if (secret != secrets_.end()) from = at;
  }
  // Starting from the earliest position finds the longest tail that is a proper beginning of some
  // secret. Its length is what gets held; 0 means nothing is held.
  for (std::size_t start = from; start < text.size(); ++start) {
    const std::string_view tail = text.substr(start);
    for (const std::string& secret : secrets_) {
      if (tail.size() < secret.size() && secret.compare(0, tail.size(), tail) == 0) return tail.size();
    }
  }
  return 0;
}

}  // namespace quillon
