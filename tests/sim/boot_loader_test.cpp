// Power cycles: the adapter going away and back, the firmware upload and the full reset dialogues.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <fstream>

#include "sim_process.h"
#include "ymodem.h"
#include "ymodem_client.h"

namespace quillon::sim::testing {
namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, because the
// stream iterator then reads nothing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Walks the loader dialogue at a hundredth of real time. The power-cycle removes the adapter file
// and the tty link while the power is off, and both come back with the loader banner. Then L, Y
// and a YModem upload of a 40000-byte image follow. The dump must record the image's name, size
// and CRC-32, and one power cycle.
TEST(BootLoader, TakesAFirmwareImageAfterLAndY) {
  TempDir dir;
  std::string adapter = dir.File("adapter");
  std::string dump = dir.File("dump.json");
  SimProcess sim({"--time-scale", "0.01", "--adapter", adapter, "--dump", dump, "--link", dir.File("tty")});
  // The adapter file describes the simulated USB adapter in key=value lines; port points at the
  // link the program opens.
  EXPECT_EQ(ReadFile(adapter), "serial=OR72A00117\nproduct=RM72xUSB\nport=" + dir.File("tty") + "\n");
  EXPECT_EQ(sim.Control("power-cycle 300"), "OK");
  // Sampled while the power-cycle is still under way, so both the adapter file and the link must
  // be absent.
  usleep(100000);
  EXPECT_EQ(sim.Control("adapter"), "OK absent");
  EXPECT_NE(access(adapter.c_str(), F_OK), 0);
  EXPECT_NE(access(dir.File("tty").c_str(), F_OK), 0);

  std::string partial;
  // partial keeps what did arrive, so a timeout prints the output seen so far.
  ASSERT_TRUE(sim.ReadUntil("Press L to load new program", 2000ms, &partial)) << partial;
  EXPECT_EQ(access(adapter.c_str(), F_OK), 0);
  EXPECT_EQ(access(dir.File("tty").c_str(), F_OK), 0);
  ASSERT_TRUE(sim.ReadUntil("2\r\n", 2000ms));  // the countdown a late-opened USB port still sees
  sim.Send("L");
  ASSERT_TRUE(sim.ReadUntil("Load new program(Y/N)?", 1000ms));
  sim.Send("Y");
  ASSERT_TRUE(sim.ReadUntil("Start YModem upload", 1000ms));
  std::string image(40000, '\0');
  // The pattern i % 253 repeats every 253 bytes, out of step with the 1024-byte blocks. A block
  // placed wrongly or received twice therefore changes the CRC.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i % 253);
  ASSERT_TRUE(ClientSend(sim, "rm72x_2_15.bin", image).ok);
  ASSERT_TRUE(sim.ReadUntil("Launching program...", 2000ms));
  ASSERT_TRUE(sim.ReadUntil("System started", 2000ms));
  sim.Login();
  EXPECT_EQ(sim.Control("dump"), "OK " + dump);
  std::string json = ReadFile(dump);
  char crc[16];
  // %08x gives the eight lower-case hex digits that the dump's crc32 field is matched against.
  std::snprintf(crc, sizeof crc, "%08x", Crc32(image));
  EXPECT_NE(json.find("{\"name\": \"rm72x_2_15.bin\", \"size\": 40000, \"crc32\": \"" + std::string(crc) + "\"}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"power_cycles\": 1"), std::string::npos);
}

// Reads fd until text arrived or timeout passed; everything read.
std::string ReadFdUntil(int fd, const std::string& text, int timeoutMs) {
  // Polls in 50 ms steps so the deadline is checked even when nothing arrives. A read of 0 or an
  // error, as on a hung-up line, ends the loop early with what was collected.
  std::string all;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (all.find(text) == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
    pollfd p{fd, POLLIN, 0};
    // A poll that times out or fails simply goes round again until giveUp.
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  return all;
}

// With --usb-replug the power-cycle removes the terminal device itself, not only the link. The old
// terminal path disappears, the program's open descriptor sees POLLHUP and a write to it fails.
// After power-on a new terminal appears behind the same link.
TEST(BootLoader, AReplugTakesTheTerminalAwayAndPowerOnBringsANewOne) {
  TempDir dir;
  const std::string adapter = dir.File("adapter");
  const std::string link = dir.File("tty");
  SimProcess sim({"--time-scale", "0.01", "--usb-replug", "--adapter", adapter, "--link", link});
  // Noted before the cycle so its removal can be checked afterwards.
  const std::string oldTerminal = sim.port();
  EXPECT_EQ(sim.Control("power-cycle 500"), "OK");
  usleep(150000);
  EXPECT_EQ(sim.Control("adapter"), "OK absent");
  EXPECT_NE(access(adapter.c_str(), F_OK), 0);
  EXPECT_NE(access(link.c_str(), F_OK), 0);
  EXPECT_NE(access(oldTerminal.c_str(), F_OK), 0);
  // The program's open port finds the line hung up, and writing to it fails.
  pollfd p{sim.fd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 0), 1);
  EXPECT_NE(p.revents & POLLHUP, 0);
  EXPECT_LT(write(sim.fd(), "x", 1), 0);

  // Waits up to 40 × 50 ms = 2 s for the link to reappear.
  for (int i = 0; i < 40 && access(link.c_str(), F_OK) != 0; ++i) usleep(50000);
  EXPECT_EQ(sim.Control("adapter"), "OK present");
  EXPECT_EQ(sim.Control("port"), "OK " + link);
  // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
  const int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  // The new terminal must carry the whole power-on output, the loader banner as well as the start
  // message.
  const std::string seen = ReadFdUntil(fd, "System started", 3000);
  EXPECT_NE(seen.find("Press L to load new program"), std::string::npos) << seen;
  EXPECT_NE(seen.find("System started"), std::string::npos) << seen;
  close(fd);
}

// With ten blocks refused, the client reaches its limit of ten refusals and gives up. The device
// must go back to the loader banner, launch nothing and report the loader state.
TEST(BootLoader, AFailedUploadLeavesTheDeviceInItsLoader) {
  SimProcess sim({"--time-scale", "0.01", "--nak-blocks", "10"});
  sim.Control("power-cycle 10");
  // Waits for the countdown so that L lands inside it.
  ASSERT_TRUE(sim.ReadUntil("3\r\n", 2000ms));
  sim.Send("L");
  ASSERT_TRUE(sim.ReadUntil("(Y/N)?", 1000ms));
  sim.Send("Y");
  ASSERT_TRUE(sim.ReadUntil("Start YModem upload", 1000ms));
  ClientSendResult sent = ClientSend(sim, "fw.bin", std::string(3000, 'x'));
  EXPECT_TRUE(sent.gave_up);
  EXPECT_EQ(sent.refusals, 10);
  ASSERT_TRUE(sim.ReadUntil("Press L to load new program", 2000ms));
  // No launch appears in the half second after the banner.
  EXPECT_EQ(sim.ReadFor(500ms).find("Launching"), std::string::npos);
  EXPECT_EQ(sim.Control("state"), "OK loader");
}

TEST(BootLoader, RunsTheFullResetAfterRAndReset) {
  SimProcess sim({"--time-scale", "0.01"});
  sim.Login();
  ASSERT_EQ(sim.Command(" seto 1 5 - - - - - - - - - - - - - - - - - - -  "), "OK\r\n#");
  sim.Control("set-file 701 a.ktm 100");
  sim.Control("power-cycle 10");
  std::string partial;
  ASSERT_TRUE(sim.ReadUntil("Launching program...", 3000ms, &partial)) << partial;  // nobody pressed L
  ASSERT_TRUE(sim.ReadUntil("Press R in 3s for repairs menu", 2000ms));
  sim.Send("R");
  ASSERT_TRUE(sim.ReadUntil("Enter RESET for full reset, REPAIR for file system repair", 1000ms));
  sim.Send("RESET\r");
  std::string text;
  for (const char* step : {"Clearing timetables...", "Clearing menus...", "Clearing mailboxes...",
                           "Deleting user files...", "All settings have been cleared."}) {
    // Each ReadUntil consumes output up to its text, so the steps must appear in this order.
    ASSERT_TRUE(sim.ReadUntil(step, 1000ms, &partial)) << step << ": " << partial;
  }
  ASSERT_TRUE(sim.ReadUntil("System started", 1000ms));
  sim.Login();
  EXPECT_EQ(sim.Command(" geto 1 ").substr(0, 2), "- ");
  EXPECT_EQ(sim.Command(" getp 701 "), "{} OK\r\n#");
}

// --reset-steps gives each of the five reset steps a delay, and only the fourth, 3000, is
// non-zero. At time scale 0.1 it becomes about 300 ms between the mailbox and user-file messages;
// the bounds of 280 ms and 600 ms leave room for timing.
TEST(BootLoader, ResetStepDelaysFollowTheOptionsAndTheTimeScale) {
  SimProcess sim({"--time-scale", "0.1", "--reset-steps", "0,0,0,3000,0"});
  sim.Control("power-cycle 10");
  ASSERT_TRUE(sim.ReadUntil("Press R in 3s", 3000ms));
  sim.Send("R");
  ASSERT_TRUE(sim.ReadUntil("REPAIR for file system repair", 1000ms));
  sim.Send("RESET\r");
  ASSERT_TRUE(sim.ReadUntil("Clearing mailboxes...", 1000ms));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(sim.ReadUntil("Deleting user files...", 2000ms));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, 280ms);
  EXPECT_LT(elapsed, 600ms);
}

}  // namespace
}  // namespace quillon::sim::testing
