/*
 * Checks how serial traffic is written to a trace. TrafficTraceFormatter turns each sent or
 * received chunk into lines stamped with a time right-aligned in eight columns, summarising block
 * frames, naming control bytes and masking passwords it is told about or learns from replies.
 * TracingSerialPort is checked sitting between ConsoleSession and a ScriptedLink and writing to a
 * sink. The folder sink is checked to keep one file per connection and only the newest ten. Block
 * builds the frames the formatter must recognise.
 */
#include "devicelink/traffic_trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "devicelink/console_session.h"
#include "devicelink/trace_files.h"
#include "devicelink/tracing_serial_port.h"
#include "devicelink/ymodem.h"
#include "scripted_link.h"
#include "temp_folder.h"

namespace quillon {
namespace {

using test::ScriptedLink;
using test::TempFolder;

// Collects trace lines in memory, and All joins them with a newline after each one.
class MemorySink final : public TraceSink {
 public:
  std::vector<std::string> lines;
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  std::string All() const {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }
};

// Builds a frame of SOH for a 128-byte block and STX otherwise, then the number and 255 minus it,
// the data, and its CRC-16/XMODEM with the high byte first. Setting goodCrc to false flips the
// lowest CRC bit. Block 7, for instance, starts its header with 07 F8.
std::string Block(int number, std::size_t size, char fill, bool goodCrc = true) {
  std::string data(size, fill);
  std::uint16_t crc = Crc16Xmodem(data);
  if (!goodCrc) crc ^= 1;
  std::string frame;
  frame += static_cast<char>(size == kShortBlock ? kSOH : kSTX);
  frame += static_cast<char>(number);
  frame += static_cast<char>(255 - number);
  frame += data;
  frame += static_cast<char>(crc >> 8);
  frame += static_cast<char>(crc & 0xFF);
  return frame;
}

struct FormatCase {
  const char* name;
  TraceDirection direction;
  std::string bytes;
  bool blockData;
  std::string expected;
};

class TraceFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TraceFormatTest, OneLinePerChunk) {
  const FormatCase& c = GetParam();
  // With blockData set, a hex dump of the block's bytes follows its summary.
  TrafficTraceFormatter formatter(c.blockData);
  std::vector<std::string> lines = formatter.Chunk(1234, c.direction, c.bytes);
  // Flush emits whatever the formatter still holds, such as an unfinished block, so every case
  // yields exactly one line.
  const std::vector<std::string> rest = formatter.Flush();
  lines.insert(lines.end(), rest.begin(), rest.end());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], c.expected);
}

// The expected dump of the 133-byte frame, at 32 bytes per line. The first line holds the three
// header bytes and 29 data bytes, the next three hold 96 more, and the last holds the final 3 data
// bytes and the two CRC bytes, 128 data bytes in all. Each line has nine spaces before its first
// byte.
const std::string kHexOfShortBlock = [] {
  std::string hex = "\n         01 00 FF";
  for (int i = 0; i < 29; ++i) hex += " 41";
  for (int line = 0; line < 3; ++line) {
    hex += "\n        ";
    for (int i = 0; i < 32; ++i) hex += " 41";
  }
  const std::uint16_t crc = Crc16Xmodem(std::string(128, 'A'));
  char tail[32];
  std::snprintf(tail, sizeof tail, "\n         41 41 41 %02X %02X", crc >> 8, crc & 0xFF);
  return hex + tail;
}();

// Printable text is quoted; CR, LF, tab, backslash and quote get backslash escapes, and other
// control bytes get \x with two hex digits. Windows-1251 bytes print as letters, while 0x98, which
// that code page leaves unassigned, stays escaped. ACK, NAK and EOT are named outside the quotes.
// In the last case the 0x02 does not start a block, because y and z are no number and complement
// pair: 255 − 121 is 134, not 122.
INSTANTIATE_TEST_SUITE_P(
    Chunks, TraceFormatTest,
    ::testing::Values(FormatCase{"Command", TraceDirection::Sent, " geto 0 ", false, "    1234 -> \" geto 0 \""},
                      FormatCase{"ControlBytes", TraceDirection::Received, "OK\r\n#\t\\\"\x01\x7Fz", false,
                                 "    1234 <- \"OK\\r\\n#\\t\\\\\\\"\\x01\\x7Fz\""},
                      FormatCase{"CodePage1251", TraceDirection::Received, "\xCF\xF0\xE8\xE2\xE5\xF2 \x98", false,
                                 "    1234 <- \"Привет \\x98\""},
                      FormatCase{"YmodemControls", TraceDirection::Received, std::string("\x06") + "C", false,
                                 "    1234 <- ACK \"C\""},
                      FormatCase{"GoodBlock", TraceDirection::Sent, Block(1, kLongBlock, 'Z'), false,
                                 "    1234 -> блок 1: 1024 байт, CRC верна"},
                      FormatCase{"BadBlock", TraceDirection::Received, Block(7, kLongBlock, 'Z', false) + "\x04", false,
                                 "    1234 <- блок 7: 1024 байт, CRC неверна EOT"},
                      FormatCase{"BlockWithData", TraceDirection::Sent, Block(0, kShortBlock, 'A'), true,
                                 "    1234 -> блок 0: 128 байт, CRC верна" + kHexOfShortBlock},
                      FormatCase{"UnfinishedBlock", TraceDirection::Received, Block(3, kLongBlock, 'Z').substr(0, 500),
                                 false, "    1234 <- неполный блок: 500 байт"},
                      FormatCase{"StartByteThatIsNoBlock", TraceDirection::Received, "x\x02yz", false,
                                 "    1234 <- \"x\\x02yz\""}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

TEST(TraceFormat, ABlockArrivingInPiecesIsOneSummaryWhenComplete) {
  TrafficTraceFormatter formatter;
  // A 1024-byte block makes a 1029-byte frame, which arrives after some text in pieces of 400, 400
  // and 229 bytes.
  const std::string block = Block(2, kLongBlock, 'Q');
  std::vector<std::string> first = formatter.Chunk(10, TraceDirection::Received, "dl ok " + block.substr(0, 400));
  ASSERT_EQ(first.size(), 1u);
  // Text ahead of the frame is printed at once, while the partial block is held back until its
  // last byte arrives at time 30.
  EXPECT_EQ(first[0], "      10 <- \"dl ok \"");
  EXPECT_TRUE(formatter.Chunk(20, TraceDirection::Received, block.substr(400, 400)).empty());
  std::vector<std::string> last = formatter.Chunk(30, TraceDirection::Received, block.substr(800));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0], "      30 <- блок 2: 1024 байт, CRC верна");
}

TEST(TraceFormat, AnAnswerEndsTheOtherSidesUnfinishedBlock) {
  TrafficTraceFormatter formatter;
  EXPECT_TRUE(formatter.Chunk(10, TraceDirection::Received, Block(2, kLongBlock, 'Q').substr(0, 1000)).empty());
  // The NAK sent at 3000 first flushes the received 1000-byte partial block under its own time of
  // 10, then names the NAK.
  const std::vector<std::string> lines = formatter.Chunk(3000, TraceDirection::Sent, "\x15");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "      10 <- неполный блок: 1000 байт");
  EXPECT_EQ(lines[1], "    3000 -> NAK");
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(TraceMasking, ASecretWriteIsMaskedAndLearntForEveryLaterChunk) {
  TrafficTraceFormatter formatter;
  // The last argument marks the write as secret, so its text is replaced by *** and remembered for
  // later chunks, while the CR still shows.
  std::string all = Joined(formatter.Chunk(1, TraceDirection::Sent, "5827\r", true));
  EXPECT_EQ(all, "       1 -> \"***\\r\"\n");
  // The console password comes back as the first field of the system parameters, in any pieces.
  for (const char* piece : {" 58", "2", "7,6938,58", "27 OK\r\n#"}) {
    // These pieces split 5827 twice. A trailing 58 that could begin it is held back instead of
    // printed, which the check for 58 followed by a quote guards.
    all += Joined(formatter.Chunk(2, TraceDirection::Received, piece));
  }
  all += Joined(formatter.Chunk(3, TraceDirection::Sent, " seto 0 5827,6938 "));
  all += Joined(formatter.Flush());
  EXPECT_EQ(all.find("5827"), std::string::npos) << all;
  EXPECT_EQ(all.find("58\""), std::string::npos) << all;
  EXPECT_NE(all.find("<- \"***,6938,\"\n"), std::string::npos) << all;
  EXPECT_NE(all.find("<- \"*** OK\\r\\n#\"\n"), std::string::npos) << all;
  EXPECT_NE(all.find("-> \" seto 0 ***,6938 \""), std::string::npos) << all;
}

// The device's own passwords lead its reply to a read of the system parameters, in any pieces; a reply
// that is no such line teaches nothing.
TEST(TraceMasking, TheLeadingFieldsOfAReadReplyAreLearnt) {
  TrafficTraceFormatter formatter;
  // Once the command geto 0 has been sent, the first three fields of its reply count as secret.
  formatter.AddSecretReplyFields(" geto 0 ", 3);
  std::string all = Joined(formatter.Chunk(1, TraceDirection::Sent, " geto 0 "));
  // The start of the reply is held while its first three fields are incomplete, and the whole
  // reply then comes out as one line stamped 4.
  EXPECT_TRUE(formatter.Chunk(2, TraceDirection::Received, "43").empty());
  EXPECT_TRUE(formatter.Chunk(3, TraceDirection::Received, "21 69").empty());
  for (const char* piece : {"38 7049", " 80 OK\r\n#"})
    all += Joined(formatter.Chunk(4, TraceDirection::Received, piece));
  // The learnt values 4321, 6938 and 7049 are masked in a later command too, while 80, the fourth
  // field, is not.
  all += Joined(formatter.Chunk(5, TraceDirection::Sent, " seto 0 4321 6938 7049 80 "));
  all += Joined(formatter.Chunk(6, TraceDirection::Sent, " geto 0 "));
  // ERROR 12 55 is no parameter line, so neither 12 nor 55 is masked.
  all += Joined(formatter.Chunk(7, TraceDirection::Received, "ERROR 12 55\r\n#"));
  all += Joined(formatter.Flush());
  EXPECT_EQ(all,
            "       1 -> \" geto 0 \"\n"
            "       4 <- \"*** *** *** 80 OK\\r\\n#\"\n"
            "       5 -> \" seto 0 *** *** *** 80 \"\n"
            "       6 -> \" geto 0 \"\n"
            "       7 <- \"ERROR 12 55\\r\\n#\"\n");
}

// A login with a wrong password, then the right one, then a read of the system parameters, through the
// tracing port as the session uses it.
TEST(TracingSerialPort, NoPasswordReachesTheTraceOfALogin) {
  ScriptedLink link;
  MemorySink sink;
  // The trace takes its times from the link's simulated clock, so the opening line is stamped 0.
  TracingSerialPort port(link, &sink, {false, [&link] { return link.Now(); }});
  ConsoleSession session(port, link);
  // The device asks for a password after the login's first write, answers a wrong password with
  // ERROR and a right one with the prompt, and answers geto 0 with a line whose first field is the
  // password. Chunk sizes of 4 and 3 split these texts across several reads.
  link.onWrite = [&link](const std::string& w) {
    if (w == "6\r quit\r") link.Deliver("OK\r\nPassword: ", 5, 4);
    if (w == "1111\r") link.Deliver("\r\nERROR\r\nPassword: ", 5, 3);
    if (w == "5827\r") link.Deliver("\r\n#", 5);
    if (w == " geto 0 ") link.Deliver("5827,6938,7049 OK\r\n#", 5, 3);
  };
  ASSERT_TRUE(port.Open("/dev/ttyTEST"));
  session.timeoutMs = 200;
  EXPECT_EQ(session.Login("1111"), trBadPassword);
  EXPECT_EQ(session.Login("5827"), trOk);
  session.SendText(" geto 0 ");
  EXPECT_EQ(session.WaitForReply().code, trOk);
  // The service menu password gets no scripted answer and times out after 200 ms, yet it must not
  // reach the trace either.
  EXPECT_EQ(session.Login(std::string(kServiceMenuPassword)), trTimeout);
  port.Close();
  const std::string trace = sink.All();
  for (const char* password : {"1111", "5827", "mubo"}) EXPECT_EQ(trace.find(password), std::string::npos) << trace;
  EXPECT_NE(trace.find("-> \"***\\r\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("<- \"***,6"), std::string::npos) << trace;
  EXPECT_EQ(sink.lines.front().find("       0 # порт /dev/ttyTEST открыт"), 0u) << trace;
  EXPECT_NE(trace.find("# порт закрыт"), std::string::npos);
  // The device got the real bytes.
  EXPECT_EQ(link.writes[1], "1111\r");
}

TEST(TracingSerialPort, ALostLineIsNotedOnce) {
  ScriptedLink link;
  MemorySink sink;
  TracingSerialPort port(link, &sink, {false, [&link] { return link.Now(); }});
  ConsoleSession session(port, link);
  // The line goes away 50 simulated milliseconds in, inside the wait that follows.
  port.Open("/dev/ttyTEST");
  link.LoseLine(50, "Устройство отключено");
  EXPECT_EQ(session.WaitForText("#", 1000), trLineLost);
  EXPECT_TRUE(port.LineLost());
  const std::string trace = sink.All();
  EXPECT_NE(trace.find("      50 # связь потеряна: Устройство отключено"), std::string::npos) << trace;
  // find and rfind agree only if the lost-line note occurs exactly once.
  EXPECT_EQ(trace.find("потеряна"), trace.rfind("потеряна"));
}

// Each connection gets a file of its own; the newest ten are kept and nothing else in the folder is touched.
TEST(TraceFiles, TheNewestTenConnectionsAreKept) {
  TempFolder temp;
  const std::filesystem::path folder = temp.Path() / "traces";
  std::filesystem::create_directories(folder);
  // A file the sink did not write must survive the rotation.
  std::ofstream(folder / "notes.txt") << "mine";
  ScriptedLink link;
  TraceFolderSink sink(folder);
  TracingSerialPort port(link, &sink);
  std::vector<std::filesystem::path> made;
  // Each of the twelve connections creates a file, found through NewestTrace while the port is
  // open.
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(port.Open("/dev/ttyTEST"));
    port.Write("connection " + std::to_string(i));
    made.push_back(*NewestTrace(folder));
    port.Close();
  }
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
  // Ten traces plus notes.txt remain, because the two oldest of the twelve were deleted.
  EXPECT_EQ(left.size(), 11u);
  EXPECT_EQ(std::set<std::filesystem::path>(made.begin(), made.end()).size(), 12u);
  EXPECT_FALSE(std::filesystem::exists(made[0]));
  EXPECT_FALSE(std::filesystem::exists(made[1]));
  EXPECT_TRUE(std::filesystem::exists(made[2]));
  EXPECT_EQ(TempFolder::Read((folder / "notes.txt").string()), "mine");
  const std::string newest = TempFolder::Read(made.back().string());
  EXPECT_NE(newest.find("-> \"connection 11\""), std::string::npos) << newest;
  EXPECT_NE(newest.find("# порт закрыт"), std::string::npos) << newest;
  // Each file holds only its own connection.
  EXPECT_EQ(newest.find("connection 10"), std::string::npos) << newest;
}

TEST(TraceFiles, AnExistingFileIsNeverReplaced) {
  TempFolder temp;
  const std::string path = temp.Write("mine.txt", "keep me");
  FileTraceSink sink;
  std::string reason;
  // Create refuses a path that already exists and explains why in reason.
  EXPECT_FALSE(sink.Create(path, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(TempFolder::Read(path), "keep me");
}

}  // namespace
}  // namespace quillon
