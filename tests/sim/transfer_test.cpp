// Voice files both ways through " ul " and " dl ", with the program's own kind of YModem peer.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim_process.h"
#include "ymodem_client.h"

namespace quillon::sim::testing {
namespace {

// A linear congruential generator. Bits 16 to 23 of each state become one byte, so a given size
// and seed always give the same bytes.
std::string Pattern(std::size_t size, int seed = 1) {
  std::string data(size, '\0');
  unsigned state = static_cast<unsigned>(seed);
  for (auto& c : data) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return data;
}

TEST(Transfer, UploadedFilesComeBackByteForByte) {
  struct Case {
    std::size_t size;
    bool long_blocks;
    std::vector<int> download_sizes;  // block sizes the device sends back
  };
  // The sizes sit at the block boundaries. The 0-byte file has a header but no data blocks, so
  // nothing comes back. 128 and 1024 each fit exactly in one block of their own size.
  const Case cases[] = {
      {0, true, {}},
      {1500, true, {1024, 1024}},  // 476 bytes of the second block belong to the file
      {1100, false, {1024, 128}},  // a tail of up to 128 bytes goes in a short block
      {128, true, {128}},
      {1024, true, {1024}},
  };
  for (const auto& c : cases) {
    SimProcess sim;
    sim.Login();
    // Seeding with the size gives each case different bytes.
    std::string data = Pattern(c.size, static_cast<int>(c.size));
    sim.Send(" ul 701 ");
    // The braces set only long_blocks; the other options keep their defaults.
    ClientSendResult sent = ClientSend(sim, "greet.ktm", data, {c.long_blocks});
    ASSERT_TRUE(sent.ok) << c.size;
    // Zero refusals means the device accepted every block the first time.
    EXPECT_EQ(sent.refusals, 0);
    EXPECT_TRUE(sim.ReadUntil("OK\r\n#", 2000ms)) << c.size;
    // A file field reads as {field:name:size}.
    EXPECT_EQ(sim.Command(" getp 701 "), "{01:greet.ktm:" + std::to_string(c.size) + "} OK\r\n#");

    sim.Send(" dl 701 ");
    // START comes before the device's first block, so ClientReceive starts reading right after it.
    ASSERT_TRUE(sim.ReadUntil("START", 2000ms));
    ClientReceiveResult received = ClientReceive(sim);
    ASSERT_TRUE(received.ok) << c.size;
    EXPECT_EQ(received.name, "greet.ktm");
    EXPECT_EQ(received.data, data);
    EXPECT_EQ(received.block_sizes, c.download_sizes) << c.size;
    EXPECT_TRUE(sim.ReadUntil("OK\r\n#", 2000ms));
  }
}

TEST(Transfer, BlockNumbersWrapAt256) {
  SimProcess sim;
  sim.Login();
  // 258 full blocks plus 10 bytes make 259 data blocks. The 255th is numbered 255, and the 256th
  // wraps to 0, because 256 mod 256 is 0.
  std::string data = Pattern(258 * 1024 + 10);
  sim.Send(" ul 50001 ");
  ASSERT_TRUE(ClientSend(sim, "long.ktm", data).ok);
  ASSERT_TRUE(sim.ReadUntil("OK\r\n#", 2000ms));
  sim.Send(" dl 50001 ");
  ASSERT_TRUE(sim.ReadUntil("START", 2000ms));
  ClientReceiveResult received = ClientReceive(sim);
  ASSERT_TRUE(received.ok);
  EXPECT_EQ(received.data, data);
  ASSERT_GT(received.block_numbers.size(), 257u);
  EXPECT_EQ(received.block_numbers[254], 255);
  EXPECT_EQ(received.block_numbers[255], 0);
  EXPECT_EQ(received.block_numbers[256], 1);
}

TEST(Transfer, DeleteRemovesTheFileAndDlThenAnswersDash) {
  SimProcess sim;
  sim.Login();
  sim.Send(" ul 61910 ");
  ASSERT_TRUE(ClientSend(sim, "hello.ktm", Pattern(300)).ok);
  ASSERT_TRUE(sim.ReadUntil("OK\r\n#", 2000ms));
  EXPECT_NE(sim.Command(" geto 619 ").find(" {10:hello.ktm:300} "), std::string::npos);
  // After del, the field reads empty, and dl answers a dash at once, with no START.
  EXPECT_EQ(sim.Command(" del 61910 "), "OK\r\n#");
  EXPECT_EQ(sim.Command(" getp 61910 "), "{} OK\r\n#");
  EXPECT_EQ(sim.Command(" dl 61910 "), "-\r\n#");
}

TEST(Transfer, AProgramThatCancelsGetsErr17) {
  SimProcess sim;
  sim.Login();
  sim.Send(" ul 701 ");
  ASSERT_TRUE(sim.ReadUntil("C", 2000ms));
  // Two CAN bytes cancel in place of the first block, while the device is still asking with C.
  sim.Send("\x18\x18");
  EXPECT_TRUE(sim.ReadUntil("ERR 17\r\n#", 2000ms));

  // set-file over the control channel gives field 702 a file without an upload, so dl has
  // something to send.
  sim.Control("set-file 702 x.ktm 5000");
  sim.Send(" dl 702 ");
  ASSERT_TRUE(sim.ReadUntil("START", 2000ms));
  sim.Send("C");
  // A C asks for the first block, and receiving one byte shows sending has begun before the
  // cancel.
  ASSERT_TRUE(sim.ReadByte(1000ms));
  sim.Send("\x18\x18");
  EXPECT_TRUE(sim.ReadUntil("ERR 17\r\n#", 3000ms));
  EXPECT_EQ(sim.Command(" geto 0 ").substr(0, 4), "5827");  // the console goes on
}

TEST(Transfer, AnUploadWithNoSenderGivesUpAfterTenRequestsWithErr11) {
  SimProcess sim;
  sim.Login();
  sim.Send(" ul 701 ");
  std::string partial;
  // ERR must not come within 8.5 s, so ten requests take longer than that. The rest must arrive
  // within 4 s more.
  EXPECT_FALSE(sim.ReadUntil("ERR", 8500ms, &partial)) << "gave up before the tenth request";
  const auto rest = sim.ReadUntil("ERR 11\r\n#", 4000ms);
  ASSERT_TRUE(rest);
  // Both pieces are joined so the C requests are counted over everything read.
  const std::string line = partial + *rest;
  EXPECT_EQ(std::count(line.begin(), line.end(), 'C'), 10) << line;
  EXPECT_NE(line.find("\x18\x18"), std::string::npos) << "the device tells the sender it gave up";
  // A failed upload leaves the field empty.
  EXPECT_EQ(sim.Command(" getp 701 "), "{} OK\r\n#");
}

}  // namespace
}  // namespace quillon::sim::testing
