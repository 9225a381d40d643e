#include "devicelink/reply_parser.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct ReplyCase {
  const char* text;
  bool complete;
  const char* payload;
  int code;
};

class ParseReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ParseReplyTest, TakesTheLastStatusBeforeThePrompt) {
  const ReplyCase& c = GetParam();
  const ParsedReply reply = ParseReply(c.text);
  EXPECT_EQ(reply.complete, c.complete) << c.text;
  if (c.complete) {
    EXPECT_EQ(reply.payload, c.payload);
    EXPECT_EQ(reply.code, c.code);
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, ParseReplyTest,
                         ::testing::Values(ReplyCase{"307 OK\r\n#", true, "307", 0},        //
                                           ReplyCase{"ERR 2\r\n#", true, "", 2},            //
                                           ReplyCase{"12 OK", false, "", 0},                // no prompt yet
                                           ReplyCase{"5 OK 7 OK\r\n#", true, "5 OK 7", 0},  // the last status wins
                                           ReplyCase{"ERR 3 #", true, "", 3},               //
                                           ReplyCase{"ERR x #", false, "", 0},       // not a number: never complete
                                           ReplyCase{"#307 OK\r\n#", false, "", 0},  // the prompt first
                                           ReplyCase{"307\r\n#", false, "", 0},      // no status
                                           ReplyCase{" \r\n12 'a#b' OK\r\n# ", true, "12 'a#b'",
                                                     0},                        // "#" inside a quoted text
                                           ReplyCase{"12 'a#b", false, "", 0},  // the quote is still open
                                           ReplyCase{"1 2 ERR   17\r\n#\r\n", true, "1 2", 17},
                                           ReplyCase{"ERR 0\r\n#", false, "", 0},      // 0 would read as success
                                           ReplyCase{"ERR 103\r\n#", false, "", 0},    // would read as "no file"
                                           ReplyCase{"ERR -1\r\n#", false, "", 0},     //
                                           ReplyCase{"OK ERR 4\r\n#", true, "OK", 4},  //
                                           ReplyCase{"x OK#y OK#", true, "x", 0}));  // the first prompt ends the reply

TEST(ParseReplyConsumed, CountsBytesThroughThePrompt) {
  EXPECT_EQ(ParseReply("1 OK\r\n# rest").consumed, 7u);
}

}  // namespace
}  // namespace quillon
