/*
 * Tests the YModem sender and receiver against the scripted in-memory peers. Each fixture wires
 * the ScriptedLink's onWrite to a DeviceReceiver or DeviceSender, so every byte the program writes
 * is answered at once by the peer, and the test then checks the return code, what the peer
 * recorded and the files left on disk. Loops that try several inputs build a fresh link, session
 * and peer on each pass, because a peer that has finished ignores every later write.
 */
#include "devicelink/ymodem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scripted_link.h"
#include "temp_folder.h"
#include "ymodem_peer.h"

namespace quillon {
namespace {

using test::DeviceReceiver;
using test::DeviceSender;
using test::Pattern;
using test::ScriptedLink;
using test::TempFolder;

// 0x31C3 is the CRC-16/XMODEM check value. Feeding the CRC's high byte and then its low byte after
// the data brings the running CRC to zero, which is what a receiver can test instead of comparing
// the two values.
TEST(Crc16, IsTheXmodemCrcAndChecksToZero) {
  EXPECT_EQ(Crc16Xmodem("123456789"), 0x31C3);
  std::uint16_t crc = 0;
  for (char c : std::string("123456789\x31\xC3")) crc = Crc16Step(crc, static_cast<std::uint8_t>(c));
  EXPECT_EQ(crc, 0);
}

class YmodemSendTest : public ::testing::Test {
 protected:
  ScriptedLink link;
  ConsoleSession session{link, link};
  DeviceReceiver device{link};
  TempFolder folder;
  void SetUp() override {
    // Every program write reaches the receiver at once, and its answer is queued on the same link.
    link.onWrite = [this](const std::string& w) { device.OnWrite(w); };
  }
  int CountWrites(std::uint8_t byte) const {
    return static_cast<int>(
        std::count(link.writes.begin(), link.writes.end(), std::string(1, static_cast<char>(byte))));
  }
};

// size is the file's length in bytes; blocks is how many data blocks the device must accept for
// it.
struct SendCase {
  std::size_t size;
  std::size_t blocks;
};

class YmodemSendSizes : public YmodemSendTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(YmodemSendSizes, SendsHeaderBlocksAndTheClosingHeader) {
  const std::string content = Pattern(GetParam().size);
  const std::string path = folder.Write("greet.ktm", content);
  ASSERT_EQ(YmodemSend(session, path), trOk);
  EXPECT_TRUE(device.ended);
  EXPECT_EQ(device.headerName, "greet.ktm");
  EXPECT_EQ(device.headerSize, std::to_string(content.size()));
  ASSERT_EQ(device.blocks.size(), GetParam().blocks);
  std::string joined;
  for (const std::string& block : device.blocks) joined += block;
  EXPECT_EQ(joined.substr(0, content.size()), content);
  // Everything past the file's length must be zero padding: for 1500 bytes that is 548 zeros in
  // the second 1024-byte block.
  EXPECT_EQ(joined.substr(content.size()), std::string(joined.size() - content.size(), '\0'));
  // Numbers run from 1 and wrap modulo 256, so block 256 carries 0 and block 257 carries 1.
  for (std::size_t i = 0; i < device.numbers.size(); ++i) EXPECT_EQ(device.numbers[i], static_cast<int>((i + 1) % 256));
  // Only single control bytes or whole frames go out: 133 is 3 header bytes, 128 data bytes and a
  // 2-byte CRC, and 1029 is the same with 1024 data bytes.
  for (const std::string& w : link.writes) EXPECT_TRUE(w.size() == 1 || w.size() == 133 || w.size() == 1029);
}

// 0 bytes: header, then EOT at once. 1500 bytes: two blocks, the second with 476 bytes of the file.
// 257 KiB: block numbers wrap, the 256th block carries 0.
INSTANTIATE_TEST_SUITE_P(Sizes, YmodemSendSizes,
                         ::testing::Values(SendCase{0, 0}, SendCase{1500, 2}, SendCase{1024, 1},
                                           SendCase{257 * 1024, 257}));

// The header is accepted as one frame and block 1 is then refused ten times, so 11 frames arrive
// before the sender gives up and writes CAN as two separate one-byte writes.
TEST_F(YmodemSendTest, TenRefusalsOfOneBlockEndWithTooManyFailuresAndTwoCancels) {
  device.refusals[1] = 10;
  const std::string path = folder.Write("a.ktm", Pattern(3000));
  EXPECT_EQ(YmodemSend(session, path), trTooManyFailures);
  EXPECT_EQ(device.frames, 1 + 10);
  EXPECT_EQ(device.cancels, 2);
}

// Nine refusals of the header, of block 2 and of EOT each stay within the retry bound; 3000 bytes
// fill three 1024-byte blocks.
TEST_F(YmodemSendTest, NineRefusalsAreOvercome) {
  device.refusals[0] = 9;
  device.refusals[2] = 9;
  device.eotRefusals = 9;
  EXPECT_EQ(YmodemSend(session, folder.Write("a.ktm", Pattern(3000))), trOk);
  EXPECT_EQ(device.blocks.size(), 3u);
}

// The device answers block 2 with CAN CAN, and the sender still writes its own two CANs.
TEST_F(YmodemSendTest, CancelByTheReceiverEndsWith17) {
  device.cancelAtBlock = 2;
  EXPECT_EQ(YmodemSend(session, folder.Write("a.ktm", Pattern(3000))), trTransferInterrupted);
  EXPECT_EQ(device.cancels, 2);
}

TEST_F(YmodemSendTest, SilenceEndsWithNoAnswerAfterFiveSeconds) {
  device.silentAfterHeader = true;
  EXPECT_EQ(YmodemSend(session, folder.Write("a.ktm", Pattern(10))), trTimeout);
  // The clock must show exactly 5000 ms, so the silence is ended by a single five-second wait, not
  // by retries that add up.
  EXPECT_EQ(link.ElapsedMs(), 5000);
}

// The closing header's ACK is lost and the device's console reply comes in its place: the reply is
// handed back instead of being waited out.
TEST_F(YmodemSendTest, AConsoleReplyInPlaceOfTheLastAckIsHandedBack) {
  // The reply decides, whatever it says.
  for (const std::string finalText : {"\r\nOK\r\n#", "\r\nERR 15\r\n#"}) {
    // Each reply text needs a fresh link and receiver, because a receiver that has seen the
    // closing header ignores every later write.
    ScriptedLink fresh;
    ConsoleSession s{fresh, fresh};
    DeviceReceiver receiver{fresh};
    fresh.onWrite = [&receiver](const std::string& w) { receiver.OnWrite(w); };
    receiver.loseCloseAck = true;
    receiver.finalText = finalText;
    std::string reply;
    EXPECT_EQ(YmodemSend(s, folder.Write("a.ktm", Pattern(3000)), &reply), trOk);
    EXPECT_EQ(reply, finalText);
    // The reply ends the transfer, so no CAN is sent after it.
    EXPECT_EQ(receiver.cancels, 0);
    EXPECT_LT(fresh.ElapsedMs(), 1000);
  }
}

TEST_F(YmodemSendTest, MissingFileIsReported) {
  // The file is checked before any byte is written, so a missing file leaves the link untouched.
  EXPECT_EQ(YmodemSend(session, folder / "none.ktm"), trNoFile);
  EXPECT_TRUE(link.writes.empty());
}

TEST_F(YmodemSendTest, StopDuringTheTransfer) {
  // The stop is requested while the device is silent after the header; the sender must end with
  // trCancelled and still send two CANs.
  link.At(3, [&] { session.RequestStop(); });
  device.silentAfterHeader = true;
  EXPECT_EQ(YmodemSend(session, folder.Write("a.ktm", Pattern(5000))), trCancelled);
  EXPECT_EQ(device.cancels, 2);
}

class YmodemReceiveTest : public ::testing::Test {
 protected:
  ScriptedLink link;
  ConsoleSession session{link, link};
  TempFolder folder;
  std::string name;

  // Each call points the link at a new sender; the received file goes under folder/in and its name
  // into name.
  TransferResult Receive(DeviceSender& device) {
    link.onWrite = [&device](const std::string& w) { device.OnWrite(w); };
    return YmodemReceive(session, folder / "in", name);
  }
  std::string Received() const { return TempFolder::Read(folder / ("in/" + name)); }
};

TEST_F(YmodemReceiveTest, KeepsEveryByteOfFilesOfAnySize) {
  // Sizes sit around block boundaries: 1023 is one byte short of a block and 2049 one byte past
  // two blocks, so the padding must be cut to the announced size.
  for (std::size_t size : {0u, 1u, 1023u, 1500u, 2049u}) {
    ScriptedLink fresh;
    ConsoleSession s{fresh, fresh};
    DeviceSender device(fresh, "m.ktm", Pattern(size));
    device.chunk = 100;
    fresh.onWrite = [&device](const std::string& w) { device.OnWrite(w); };
    ASSERT_EQ(YmodemReceive(s, folder / "in", name), trOk) << size;
    EXPECT_EQ(name, "m.ktm");
    EXPECT_EQ(Received(), Pattern(size)) << size;
  }
}

TEST_F(YmodemReceiveTest, BlockNumbersWrapAt256) {
  // 257 blocks of 128 bytes, so block 256 goes out with number 0 and must be taken as the next
  // block, not as a repeat.
  DeviceSender device(link, "long.ktm", Pattern(257 * 128));
  device.shortBlocks = true;
  ASSERT_EQ(Receive(device), trOk);
  EXPECT_EQ(Received(), Pattern(257 * 128));
}

TEST_F(YmodemReceiveTest, OneDamagedOrMissingByteCostsOneRetry) {
  DeviceSender device(link, "m.ktm", Pattern(5000));
  // Blocks 1 and 3 arrive once with one data byte flipped and block 4 without its last CRC byte;
  // each is refused once, giving 3 NAKs.
  device.damageOnce = {1, 3};
  device.dropByteOnce = {4};
  ASSERT_EQ(Receive(device), trOk);
  EXPECT_EQ(Received(), Pattern(5000));
  EXPECT_EQ(device.naks, 3);
}

// Without its header byte a block starts with its number: 1 and 2 read as headers, 4 as EOT, 24 as
// CAN. None of them may end the transfer or shorten the file; each costs one repetition.
TEST_F(YmodemReceiveTest, ABlockThatLostItsHeaderIsRefusedNotTakenForTheEnd) {
  for (int index : {1, 2, 4, 24, 260}) {
    ScriptedLink fresh;
    ConsoleSession s{fresh, fresh};
    // 270 KiB plus 5 bytes makes 271 blocks, so index 260 exists, and its number is 260 mod 256 =
    // 4, which reads as EOT once the header byte is gone.
    DeviceSender device(fresh, "m.ktm", Pattern(270 * 1024 + 5));
    device.loseHeaderOnce = {index};
    fresh.onWrite = [&device](const std::string& w) { device.OnWrite(w); };
    ASSERT_EQ(YmodemReceive(s, folder / "in", name), trOk) << index;
    EXPECT_EQ(Received(), Pattern(270 * 1024 + 5)) << index;
    EXPECT_EQ(device.naks, 1) << index;
    EXPECT_EQ(device.cancels, 0) << index;
  }
}

// An EOT before the announced size is a damaged block: refused each time, the transfer fails with
// too many failures and CAN CAN, so the device goes back to its console.
TEST_F(YmodemReceiveTest, AnEndBeforeTheAnnouncedSizeIsNotAFile) {
  DeviceSender device(link, "m.ktm", Pattern(3000));
  // The header announces 4000 bytes, but the sender stops after three blocks (3072 bytes) and
  // sends EOT, which the receiver must not accept as the end.
  device.sizeField = "4000";
  EXPECT_EQ(Receive(device), trTooManyFailures);
  EXPECT_EQ(std::count(link.writes.begin(), link.writes.end(), std::string(1, static_cast<char>(kNAK))), 9);
  EXPECT_EQ(std::count(link.writes.begin(), link.writes.end(), std::string(1, static_cast<char>(kCAN))), 2);
}

TEST_F(YmodemReceiveTest, ARepeatedBlockIsAcknowledgedAndDropped) {
  DeviceSender device(link, "m.ktm", Pattern(5000));
  // Block 2 arrives twice in a row; the second copy must be acknowledged without being written and
  // without a NAK.
  device.repeatOnce = {2};
  ASSERT_EQ(Receive(device), trOk);
  EXPECT_EQ(Received(), Pattern(5000));
  EXPECT_EQ(device.naks, 0);
}

TEST_F(YmodemReceiveTest, CancelBySenderEndsWith17AndLeavesThePartialFile) {
  DeviceSender device(link, "m.ktm", Pattern(5000));
  device.cancelAfterHeader = true;
  EXPECT_EQ(Receive(device), trTransferInterrupted);
  // The file was already created when the header arrived and stays on disk after the cancel.
  EXPECT_TRUE(std::filesystem::exists(folder / "in/m.ktm"));
}

TEST_F(YmodemReceiveTest, EmptyBatchReceivesNothing) {
  DeviceSender device(link, "m.ktm", "");
  device.emptyBatch = true;
  EXPECT_EQ(Receive(device), trOk);
  EXPECT_TRUE(name.empty());
  // An all-zero header also ends the batch with no name; Receive rebinds the link's onWrite to the
  // second sender.
  DeviceSender header(link, "", "");
  header.emptyHeader = true;
  EXPECT_EQ(Receive(header), trOk);
  EXPECT_TRUE(name.empty());
}

TEST_F(YmodemReceiveTest, SilenceEndsAfterTenRequests) {
  // Nothing answers, so every "C" request goes unanswered until the receiver gives up.
  link.onWrite = nullptr;
  EXPECT_EQ(YmodemReceive(session, folder / "in", name), trFileTimeout);
  EXPECT_EQ(std::count(link.writes.begin(), link.writes.end(), "C"), 10);
  EXPECT_EQ(link.writes.back(), std::string(1, static_cast<char>(kCAN)));
}

TEST_F(YmodemReceiveTest, NamesThatLeaveTheFolderAreRefused) {
  // Parent references, absolute paths, path separators of either kind and control characters are
  // all refused before anything is written.
  for (const char* bad : {"../x.ktm", "/etc/passwd", "a/b.ktm", "..", "a\\b.ktm", "bad\x01name"}) {
    ScriptedLink fresh;
    ConsoleSession s{fresh, fresh};
    DeviceSender device(fresh, bad, "data");
    fresh.onWrite = [&device](const std::string& w) { device.OnWrite(w); };
    EXPECT_EQ(YmodemReceive(s, folder / "in/deep", name), trBadFileName) << bad;
    EXPECT_TRUE(name.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "x.ktm"));
  EXPECT_FALSE(std::filesystem::exists(folder / "in/x.ktm"));
}

TEST_F(YmodemReceiveTest, SizeTextOfSzIsAccepted) {
  DeviceSender device(link, "m.ktm", Pattern(100));
  // The size is followed by further space-separated fields, as sz sends them; the file must still
  // come out at exactly 100 bytes.
  device.sizeField = "100 14514614414 100644 0 1 100";
  ASSERT_EQ(Receive(device), trOk);
  EXPECT_EQ(Received(), Pattern(100));
}

TEST(IsPlainFileName, Cases) {
  EXPECT_TRUE(IsPlainFileName("greet.ktm"));
  // Non-ASCII bytes in a name are accepted; a lone dot, "..", a colon and the empty name are not.
  EXPECT_TRUE(IsPlainFileName("\xCF\xF0\xE8\xE2\xE5\xF2.ktm"));
  EXPECT_FALSE(IsPlainFileName("."));
  EXPECT_FALSE(IsPlainFileName("a..b"));
  EXPECT_FALSE(IsPlainFileName("c:x"));
  EXPECT_FALSE(IsPlainFileName(""));
}

}  // namespace
}  // namespace quillon
