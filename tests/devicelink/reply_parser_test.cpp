#include "devicelink/reply_parser.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct ReplyCase {
  const char* text;
  bool complete;
  const char* payload;
  TransferResult result;
  int code;
};

class ParseReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ParseReplyTest, TakesTheLastStatusBeforeThePrompt) {
  const ReplyCase& c = GetParam();
  const ParsedReply reply = ParseReply(c.text);
  EXPECT_EQ(reply.complete, c.complete) << c.text;
  if (c.complete) {
    EXPECT_EQ(reply.payload, c.payload) << c.text;
    EXPECT_EQ(reply.Result(), c.result) << c.text;
    EXPECT_EQ(reply.code, c.code) << c.text;
  }
}

constexpr TransferResult kUnknown = trUnknownDeviceError;

INSTANTIATE_TEST_SUITE_P(
    Replies, ParseReplyTest,
    ::testing::Values(ReplyCase{"307 OK\r\n#", true, "307", trOk, 0},                  //
                      ReplyCase{"ERR 2\r\n#", true, "", trBadObject, 2},               //
                      ReplyCase{"12 OK", false, "", trOk, 0},                          // no prompt yet
                      ReplyCase{"5 OK 7 OK\r\n#", true, "5 OK 7", trOk, 0},            // the last status wins
                      ReplyCase{"ERR 3 #", true, "", trBadValue, 3},                   //
                      ReplyCase{"ERR x #", false, "", trOk, 0},                        // not a number: never complete
                      ReplyCase{"#307 OK\r\n#", false, "", trOk, 0},                   // the prompt first
                      ReplyCase{"307\r\n#", false, "", trOk, 0},                       // no status
                      ReplyCase{" \r\n12 'a#b' OK\r\n# ", true, "12 'a#b'", trOk, 0},  // "#" inside a quoted text
                      ReplyCase{"12 'a#b", false, "", trOk, 0},  // the quote is still open on this line
                      ReplyCase{"12 'a#b OK", false, "", trOk, 0},
                      // A text holding an apostrophe: its quote ends with the line, the prompt is found.
                      ReplyCase{"5 'O'Brien' OK\r\n#", true, "5 'O'Brien'", trOk, 0},
                      ReplyCase{"'a#b 7 OK\r\n#", true, "'a#b 7", trOk, 0},
                      // Its "#" then stands outside a quote but has no status in front: the prompt is a later one.
                      ReplyCase{"1 ''' 'x#' ERR 3\r\n#", true, "1 ''' 'x#'", trBadValue, 3},
                      ReplyCase{"1 'it's#1' OK\r\n#", true, "1 'it's#1'", trOk, 0},
                      ReplyCase{"ERR x # 5 OK\r\n#", true, "ERR x # 5", trOk, 0},
                      ReplyCase{"1 'a\nb#' OK\r\n#", true, "1 'a\nb#'", trOk, 0},  // the first line's quote ends there
                      ReplyCase{"1 2 ERR   17\r\n#\r\n", true, "1 2", trTransferInterrupted, 17},
                      // Numbers the device is not known to send: an error all the same, never a success
                      // nor one of the program's own results.
                      ReplyCase{"ERR 0\r\n#", true, "", kUnknown, 0},
                      ReplyCase{"ERR 103\r\n#", true, "", kUnknown, 103},
                      ReplyCase{"ERR 100\r\n#", true, "", kUnknown, 100},
                      ReplyCase{"ERR 999999999\r\n#", true, "", kUnknown, 999999999},
                      ReplyCase{"ERR -1\r\n#", true, "", kUnknown, -1},
                      ReplyCase{"ERR 1234567890\r\n#", false, "", trOk, 0},             // no integer the program holds
                      ReplyCase{"ERR 1-\r\n#", false, "", trOk, 0},                     //
                      ReplyCase{"OK ERR 4\r\n#", true, "OK", DeviceErrorResult(4), 4},  //
                      ReplyCase{"x OK#y OK#", true, "x", trOk, 0}));  // the first prompt ends the reply

TEST(ParseReplyConsumed, CountsBytesThroughThePrompt) {
  EXPECT_EQ(ParseReply("1 OK\r\n# rest").consumed, 7u);
}

}  // namespace
}  // namespace quillon
