// The service menu and its log stream.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "sim_process.h"

namespace quillon::sim::testing {
namespace {

TEST(ServiceMenu, StreamsMessagesInBracesUntilStoppedAndEchoesTheExit) {
  SimProcess sim({"--log-period", "5"});
  sim.Send("\r");
  ASSERT_TRUE(sim.ReadUntil("Password: ", 1000ms));
  sim.Send("mubo\r");
  ASSERT_TRUE(sim.ReadUntil("Your choice: ", 1000ms));
  sim.Send("1\r");
  ASSERT_TRUE(sim.ReadUntil("Your choice: ", 1000ms));  // the menu again, then the stream
  std::string stream = sim.ReadFor(600ms);
  sim.Send("3\r");
  std::string partial;
  ASSERT_TRUE(sim.ReadUntil("3\r\n", 1000ms, &partial)) << partial;
  ASSERT_TRUE(sim.ReadUntil("Your choice: ", 1000ms));
  EXPECT_EQ(sim.ReadFor(100ms), "");  // stopped

  // Each message: kind letter, blank, line number, blank, 17-character time stamp, blank, text.
  std::regex message(R"(\{([CEI]) (-?\d+) (\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d) ([^{}]*)\})");
  std::set<int> lines;
  int count = 0;
  for (std::sregex_iterator it(stream.begin(), stream.end(), message), end; it != end; ++it) {
    lines.insert(std::stoi((*it)[2]));
    ++count;
  }
  EXPECT_GT(count, 20);
  EXPECT_TRUE(lines.count(-1)) << "no system message";
  EXPECT_EQ(*lines.begin(), -1);
  EXPECT_EQ(*lines.rbegin(), 5);  // six telephone lines, numbered from 0
  std::string between = std::regex_replace(stream, message, "");
  EXPECT_NE(between.find_first_not_of("\r\n"), std::string::npos) << "no garbage between messages";

  sim.Send("6\r");
  EXPECT_TRUE(sim.ReadUntil("6\r", 1000ms));
  EXPECT_EQ(sim.Control("state"), "OK logged-out");
}

}  // namespace
}  // namespace quillon::sim::testing
