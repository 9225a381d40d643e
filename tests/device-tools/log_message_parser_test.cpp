/*
 * Checks the log-stream helpers on fixed input. LogStreamSplitter cuts brace-delimited messages
 * out of arbitrary arrivals, and ParseLogMessage splits one message into line, port, kind, time
 * and text. LogMessageShown filters messages by the system box and per-line boxes, and
 * FormatLogFileLine builds one line of the log file. The Split helper drains Next after every
 * Append, as a reader of the live stream would. Each case therefore shows both how messages join
 * across chunks and what stays pending.
 */
#include "devicelink/log_message_parser.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillon {
namespace {

std::vector<std::string> Split(const std::vector<std::string>& arrivals) {
  LogStreamSplitter splitter;
  std::vector<std::string> messages;
  for (const std::string& chunk : arrivals) {
    splitter.Append(chunk);
    while (std::optional<std::string> message = splitter.Next()) messages.push_back(*message);
  }
  return messages;
}

TEST(LogStreamSplitterTest, KeepsTheTextBetweenBracesAndDropsTheRest) {
  const std::string time = "01.02.24 10:11:12";
  struct Case {
    std::vector<std::string> arrivals;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {{"xx}{I -1 " + time + " start}"}, {"I -1 " + time + " start"}},
      {{"{C 0 " + time + " ri", "ng}"}, {"C 0 " + time + " ring"}},
      {{"garbage{a}noise}{b}{c"}, {"a", "b"}},
      {{"{a{b}"}, {"a{b"}},
      {{"}}}", "{", "}"}, {""}},
      {{"no braces at all"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrivals.front());
    EXPECT_EQ(Split(c.arrivals), c.messages);
  }
}

TEST(LogStreamSplitterTest, TextThatNeverClosesDoesNotGrowWithoutBound) {
  LogStreamSplitter splitter;
  // After kMaxPending bytes with no message, the filler is gone from Pending, and the message that
  // begins after it still completes.
  splitter.Append(std::string(LogStreamSplitter::kMaxPending, 'x'));
  splitter.Append("{I -1 partial");
  EXPECT_EQ(splitter.Pending(), "{I -1 partial");
  splitter.Append("}");
  EXPECT_EQ(splitter.Next(), std::optional<std::string>("I -1 partial"));
}

TEST(ParseLogMessageTest, ReadsKindLineTimeAndText) {
  const std::string time = "01.02.24 10:11:12";
  struct Case {
    std::string device;
    int line;
    const char* port;
    const char* kind;
    std::string time;
    std::string text;
  };
  // The time is a fixed 17 characters after the line field, so "dial 123" keeps no leading space.
  // The port is the line plus one, or "*" for line -1.
  const std::vector<Case> cases = {
      {"I -1 " + time + " start", -1, "*", "INF", time, " start"},
      {"C 0 " + time + " ring", 0, "1", "<<<", time, " ring"},
      {"E 5 " + time + "dial 123", 5, "6", ">>>", time, "dial 123"},
      {"I x7 " + time + " odd line", -1, "*", "INF", time, " odd line"},
      {"I:+2 " + time + "", 2, "3", "INF", time, ""},
      {"I 3 short", 3, "4", "INF", "short", ""},
      {"C 1", -1, "*", "<<<", "1", ""},
      {"I 2 " + time + " \xCB\xE8\xED\xE8\xFF", 2, "3", "INF", time, " Линия"},
      {"X 1 " + time + " what", -1, "???", "???", "???", "X 1 " + time + " what"},
      {"", -1, "???", "???", "???", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    const LogMessage message = ParseLogMessage(c.device);
    EXPECT_EQ(message.line, c.line);
    EXPECT_EQ(message.port, c.port);
    EXPECT_EQ(message.kind, c.kind);
    EXPECT_EQ(message.time, c.time);
    EXPECT_EQ(message.text, c.text);
  }
}

TEST(LogMessageShownTest, SystemBoxAndPortBoxesFilter) {
  const std::vector<bool> boxes = {true, false, true};
  struct Case {
    int line;
    bool system;
    bool shown;
  };
  // Line -1 follows the system box and line n follows boxes[n]. A line past the end of boxes, such
  // as 7, is shown.
  const std::vector<Case> cases = {
      {-1, true, true}, {-1, false, false}, {0, false, true}, {1, true, false}, {2, true, true}, {7, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LogMessage message;
    message.line = c.line;
    EXPECT_EQ(LogMessageShown(message, c.system, boxes), c.shown);
  }
}

TEST(FormatLogFileLineTest, WritesTheColumnsInCodePage1251) {
  // Columns are joined by " | ", with two spaces after the time and a CRLF at the end. The text's
  // bytes are converted, not copied.
  EXPECT_EQ(FormatLogFileLine("2", "<<<", "01.02.24 10:11:12", " Линия"),
            "2 | <<< | 01.02.24 10:11:12  |  \xCB\xE8\xED\xE8\xFF\r\n");
  EXPECT_EQ(FormatLogFileLine("???", "???", "???", "X"), "??? | ??? | ???  | X\r\n");
}

}  // namespace
}  // namespace quillon
