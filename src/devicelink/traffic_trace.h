#pragma once
// The traffic trace for support: what crossed the serial line, one line per chunk, readable by a person.
//
//   1234 -> " geto 0 "
//   1262 <- "5827,*** OK\r\n#"
//   1300 -> блок 1: 1024 байт, CRC верна
//
// The number is the time in milliseconds since the port was opened, "->" goes to the device and "<-"
// comes from it. Text is shown as UTF-8 (the line speaks code page 1251) in quotes, with control bytes
// escaped (\r, \n, \t, \\, \", \xNN); the YModem control bytes stand alone by name (ACK, NAK, EOT, CAN).
// A YModem block is summarised by its number, size and CRC; with block data on its bytes follow in hex.
//
// Passwords never reach a trace: a secret write is learnt and shown as "***", and every secret the trace
// knows is masked wherever it occurs in text in either direction (the device also sends the console
// password back in its system parameters). Text that could be the start of a secret is held back until
// the next chunk of the same direction shows whether it is one.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

enum class TraceDirection { Sent, Received };

// Where trace lines go: a file, or memory in tests.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // One finished line without its line end.
  virtual void WriteLine(const std::string& line) = 0;
  // A connection begins (before its first line) or has ended (after its last): a sink that keeps one
  // trace per connection starts and ends its files here.
  virtual void ConnectionOpened() {}
  virtual void ConnectionClosed() {}
};

class TrafficTraceFormatter {
 public:
  explicit TrafficTraceFormatter(bool blockData = false) : blockData_(blockData) {}

  // A secret as the line carries it (code page 1251); empty ones are ignored.
  void AddSecret(std::string_view secret);
  // After a sent chunk holding command, the first count words of the reply are learnt as secrets: the
  // device sends passwords the trace has not seen (its own) in a read of its system parameters. The reply
  // is held until they are complete; learning stops at a word that is no password of digits.
  void AddSecretReplyFields(std::string_view command, std::size_t count);

  // The lines for one chunk that crossed the line at ms; a secret chunk is learnt as a secret first
  // (without its line end). May return nothing while a block or a possible secret is incomplete.
  std::vector<std::string> Chunk(long long ms, TraceDirection direction, std::string_view bytes, bool secret = false);
  // Everything held back, e.g. before the port closes or input is purged: an unfinished block is shown
  // as such.
  std::vector<std::string> Flush();

 private:
  struct Pending {
    std::string bytes;
    long long ms = 0;
  };

  // Formats pending bytes; keeps an unfinished block or possible secret start unless final.
  std::vector<std::string> Format(TraceDirection direction, bool final);
  std::string MaskedText(std::string_view text) const;
  // How many bytes at the end of text could begin a secret.
  std::size_t PossibleSecretStart(std::string_view text) const;
  // Learns the awaited reply fields at the start of text; false while they may be incomplete.
  bool LearnReplyFields(std::string_view text, bool final);

  bool blockData_;
  std::vector<std::string> secrets_;  // longest first
  Pending pending_[2];
  std::string replyCommand_;
  std::size_t replyFields_ = 0;
  std::size_t awaitedFields_ = 0;
};

// Code page 1251 bytes as one quoted, escaped UTF-8 text.
std::string QuotedTraceText(std::string_view bytes);

}  // namespace quillon
