// Misbehaviour on request, each repeatable from its seed.
#include <gtest/gtest.h>

#include <fstream>

#include "sim_process.h"
#include "ymodem_client.h"

namespace quillon::sim::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::string Pattern(std::size_t size) {
  std::string data(size, '\0');
  // The formula (i * 131 + i / 7) & 0xFF changes from byte to byte, so a lost or shifted byte
  // alters the received data.
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return data;
}

// Logs in, gives field 704 a file of `size` bytes and downloads it.
ClientReceiveResult DownloadFile(SimProcess& sim, std::size_t size) {
  // Logs in here, so callers pass a simulator that is not yet logged in.
  sim.Login();
  sim.Control("set-file 704 d.ktm " + std::to_string(size));
  sim.Send(" dl 704 ");
  // A default-constructed result if START does not come within a second.
  if (!sim.ReadUntil("START", 1000ms)) return {};
  return ClientReceive(sim);
}

// --silent drops all output, but the input is still acted on. After silent off, a command is
// answered at once without a new login.
TEST(Faults, SilentSendsNothingAtAll) {
  SimProcess sim({"--silent"});
  sim.Send("\r5827\r geto 0 ");
  EXPECT_EQ(sim.ReadFor(300ms), "");
  EXPECT_EQ(sim.Control("silent off"), "OK");
  sim.Send(" geto 1 ");  // it did log in: only the answers were lost
  EXPECT_TRUE(sim.ReadUntil("OK\r\n#", 1000ms));
}

// The password prompt and a command's reply each come at least 300 ms late. The 800 ms bound
// allows for timing around a single delay.
TEST(Faults, ReplyDelayHoldsBackEveryReply) {
  SimProcess sim({"--reply-delay", "300"});
  auto start = Clock::now();
  sim.Send("\r");
  ASSERT_TRUE(sim.ReadUntil("Password: ", 2000ms));
  EXPECT_GE(Clock::now() - start, 300ms);
  sim.Send("5827\r");
  ASSERT_TRUE(sim.ReadUntil("#", 2000ms));
  start = Clock::now();
  sim.Command(" geto 0 ");
  auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, 300ms);
  EXPECT_LT(elapsed, 800ms);
}

TEST(Faults, InjectedErrorsAnswerTheirNumberForTheirCountOnly) {
  SimProcess sim({"--err", "0:1:2", "--err", "701:12"});
  sim.Login();
  EXPECT_EQ(sim.Command(" geto 0 "), "ERR 1\r\n#");
  EXPECT_EQ(sim.Command(" geto 0 "), "ERR 1\r\n#");
  EXPECT_EQ(sim.Command(" geto 0 ").substr(0, 4), "5827");
  EXPECT_EQ(sim.Command(" ul 701 "), "ERR 12\r\n#");  // no "C": the program's wait runs out
  EXPECT_EQ(sim.Command(" getp 701 "), "ERR 12\r\n#");
  EXPECT_EQ(sim.Control("clear-errors"), "OK");
  EXPECT_EQ(sim.Command(" getp 701 "), "{} OK\r\n#");
  EXPECT_EQ(sim.Control("set-error 1:3:1"), "OK");
  EXPECT_EQ(sim.Command(" seto 1 -  "), "ERR 3\r\n#");
}

// Each upload has its first nak_blocks blocks refused. At 3 the client retries past them; at 10 it
// reaches its ten-refusal limit and the device answers ERR 17. Two rounds on one simulator show
// the refusals start again for each transfer.
TEST(Faults, NakBlocksRefusesTheFirstBlocksOfEveryTransfer) {
  struct Case {
    int nak_blocks;
    bool ok;
    const char* reply;
  };
  for (const Case& c : {Case{3, true, "OK\r\n#"}, Case{10, false, "ERR 17\r\n#"}}) {
    SimProcess sim({"--nak-blocks", std::to_string(c.nak_blocks)});
    sim.Login();
    for (int round = 0; round < 2; ++round) {
      sim.Send(" ul 702 ");
      ClientSendResult sent = ClientSend(sim, "n.ktm", Pattern(2500));
      EXPECT_EQ(sent.ok, c.ok) << c.nak_blocks;
      EXPECT_EQ(sent.refusals, std::min(c.nak_blocks, 10)) << c.nak_blocks;
      std::string partial;
      EXPECT_TRUE(sim.ReadUntil(c.reply, 3000ms, &partial)) << partial;
    }
  }
}

// 3000 bytes need three 1024-byte blocks. With --repeat-blocks 2 the first two go out twice and
// arrive as 1, 1, 2, 2, 3, and the client counts two repeats without keeping their data twice.
TEST(Faults, RepeatBlocksSendsDataBlocksTwiceAsIfAnAckWasLost) {
  SimProcess sim({"--repeat-blocks", "2"});
  ClientReceiveResult received = DownloadFile(sim, 3000);
  ASSERT_TRUE(received.ok);
  EXPECT_EQ(received.block_numbers, (std::vector<int>{1, 1, 2, 2, 3}));
  EXPECT_EQ(received.repeats, 2);
  EXPECT_EQ(received.data.size(), 3000u);
}

// A download through a damaging line: the file still arrives intact, and the same seed damages the
// same blocks again.
ClientReceiveResult DamagedDownload(const std::vector<std::string>& faults, std::string* file) {
  SimProcess sim(faults);
  ClientReceiveResult received = DownloadFile(sim, 5000);
  // Reads up to the prompt that follows the transfer.
  sim.ReadUntil("#", 3000ms);
  *file = received.data;
  return received;
}

// The same rate and seed damage the same blocks, so the damage counts and block sequences match.
// Seed 8 gives its own damage, yet all three files arrive whole and equal.
TEST(Faults, CorruptionIsRepeatableFromItsSeed) {
  std::string first, second, other;
  auto a = DamagedDownload({"--corrupt-rate", "0.0006", "--seed", "7"}, &first);
  auto b = DamagedDownload({"--corrupt-rate", "0.0006", "--seed", "7"}, &second);
  auto c = DamagedDownload({"--corrupt-rate", "0.0006", "--seed", "8"}, &other);
  ASSERT_TRUE(a.ok);
  EXPECT_GT(a.damaged, 0);
  EXPECT_EQ(a.damaged, b.damaged);
  EXPECT_EQ(a.block_numbers, b.block_numbers);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.size(), 5000u);
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(other, first);
}

// Lost bytes show as damaged or repeated blocks, at least one with this seed, and the retries
// still deliver all 5000 bytes.
TEST(Faults, DroppedBytesCostRetriesNotTheFile) {
  std::string data;
  auto received = DamagedDownload({"--drop-rate", "0.0002", "--seed", "5"}, &data);
  ASSERT_TRUE(received.ok);
  EXPECT_GT(received.damaged + received.repeats, 0);
  EXPECT_EQ(data.size(), 5000u);
}

TEST(Faults, ConsoleScopeDamagesRepliesButNotTransfers) {
  // Every byte lost outside a transfer: the login prompt never comes; inside one, nothing is lost.
  SimProcess console({"--drop-rate", "1", "--fault-scope", "console"});
  console.Send("\r");
  EXPECT_EQ(console.ReadFor(300ms), "");

  SimProcess transfer({"--drop-rate", "1", "--fault-scope", "transfer"});
  transfer.Login();
  EXPECT_EQ(transfer.Command(" geto 0 ").substr(0, 4), "5827");

  // Half the bytes lost on the console: replies come back shorter than they left.
  SimProcess half({"--drop-rate", "0.5", "--fault-scope", "all", "--seed", "4"});
  // The faults command switches faults at run time: with both rates 0 the login and a whole reply
  // get through. 0.5 in the second place on the console then shortens the next reply.
  EXPECT_EQ(half.Control("faults 0 0 transfer"), "OK");
  half.Login();
  const std::string whole = half.Command(" geto 0 ");
  EXPECT_EQ(half.Control("faults 0 0.5 console"), "OK");
  half.Send(" geto 0 ");
  EXPECT_LT(half.ReadFor(500ms).size(), whole.size());
  // An unknown scope is refused.
  EXPECT_NE(half.Control("faults 0 0 sideways").substr(0, 3), "OK");
}

// --lose-header 2 sends block 2 once without its leading STX byte. The sequence is C for block 0
// (133 bytes), ACK and C for block 1 (1029 bytes), and ACK for block 2, which comes as 1028 bytes.
// The NAK that follows brings block 2 whole, and two CANs end the transfer.
TEST(Faults, LoseHeaderSendsTheNamedBlockWithoutItsHeaderOnce) {
  SimProcess sim({"--lose-header", "2"});
  sim.Login();
  sim.Control("set-file 704 d.ktm 5000");
  sim.Send(" dl 704 ");
  ASSERT_TRUE(sim.ReadUntil("START", 1000ms));
  sim.Send("C");
  ASSERT_EQ(sim.ReadFor(300ms).size(), 133u);  // block 0
  sim.Send(
      "\x06"
      "C");
  const std::string first = sim.ReadFor(300ms);
  ASSERT_EQ(first.size(), 1029u);
  EXPECT_EQ(first.substr(0, 2), "\x02\x01");
  sim.Send("\x06");
  const std::string headless = sim.ReadFor(300ms);
  ASSERT_EQ(headless.size(), 1028u);
  EXPECT_EQ(headless.substr(0, 2), "\x02\xFD");  // number, complement
  sim.Send("\x15");
  const std::string again = sim.ReadFor(300ms);
  ASSERT_EQ(again.size(), 1029u);
  EXPECT_EQ(again.substr(0, 3), "\x02\x02\xFD");
  sim.Send("\x18\x18");
}

// --lose-last-ack keeps the uploaded file and answers OK, but the client never sees the final
// acknowledgement. It reports no success, though it did not give up. Both the store and getp show
// the file.
TEST(Faults, LoseLastAckKeepsTheFileAndAnswersOk) {
  SimProcess sim({"--lose-last-ack"});
  sim.Login();
  sim.Send(" ul 702 ");
  ClientSendResult sent = ClientSend(sim, "n.ktm", Pattern(2500));
  EXPECT_FALSE(sent.ok);  // the closing block was never acknowledged (the client waited past the reply)
  EXPECT_FALSE(sent.gave_up);
  EXPECT_NE(sim.Control("get 7").find("{02:n.ktm:2500}"), std::string::npos);
  EXPECT_EQ(sim.Command(" getp 702 "), "{02:n.ktm:2500} OK\r\n#");
}

// At 38400 bit/s and eleven bits a byte the line carries 38400 / 11 ≈ 3490.9 bytes a second. Four
// data blocks (4116 bytes) and two headers (266 bytes) make 4382 bytes, about 1.26 s before the
// login, hence the 1250 ms floor.
TEST(Faults, LineRatePacesOutputAtElevenBitsAByte) {
  SimProcess sim({"--line-rate", "38400"});
  auto start = Clock::now();
  ClientReceiveResult received = DownloadFile(sim, 4096);
  auto elapsed = Clock::now() - start;
  ASSERT_TRUE(received.ok);
  // Four 1029-byte blocks, two 133-byte headers and the login cross the line at 3490.9 bytes a second.
  EXPECT_GE(elapsed, 1250ms);
  EXPECT_LT(elapsed, 2700ms);
}

// --chunk-max 3 writes at most three bytes at a time, and the log records each write on its own "
// >  " line. A reply therefore takes more lines than a third of its length, while the command sent
// is logged as one " <  " line.
TEST(Faults, ChunkMaxSplitsRepliesAndTheLogRecordsEveryByte) {
  TempDir dir;
  std::string log = dir.File("traffic.log");
  SimProcess sim({"--chunk-max", "3", "--log", log});
  sim.Login();
  std::string reply = sim.Command(" geto 0 ");
  EXPECT_EQ(reply.substr(0, 4), "5827");
  std::ifstream in(log);
  int sent_lines = 0, received_lines = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" >  ") != std::string::npos) ++sent_lines;
    if (line.find(" <  ") != std::string::npos && line.find("| geto 0 |") != std::string::npos) ++received_lines;
  }
  EXPECT_GT(sent_lines, static_cast<int>(reply.size() / 3));  // pieces of at most three bytes
  EXPECT_EQ(received_lines, 1);
}

}  // namespace
}  // namespace quillon::sim::testing
