/*
 * Joins our side's pseudo-terminal to a peer program: one thread copies what we write into the far
 * terminal that the peer reads, another copies the pipe the peer writes into back onto our
 * terminal. Each chunk is held for the fixed latency plus its time on the line before it is passed
 * on. The destructor stops both threads before it closes any descriptor.
 */
#include "line_relay.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace quillon::test {
namespace {

bool OpenRawPty(int& master, int& slave, std::string* path) {
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
  termios raw{};
  // Raw mode turns off echo and line editing, so binary frames pass through unchanged.
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  if (path) *path = name;
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    // An interrupted write is retried; a short write continues from where it stopped.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

LineRelay::LineRelay(double bytesPerSecond, int latencyMs) : bytesPerSecond_(bytesPerSecond), latencyMs_(latencyMs) {
  // The threads start only if both terminals and the pipe were created.
  ok_ = OpenRawPty(nearMaster_, nearSlave_, &nearPath_) && OpenRawPty(farMaster_, farSlave_, nullptr) &&
        pipe(peerOutput_) == 0;
  if (!ok_) return;
  toFar_ = std::thread([this] { Carry(nearMaster_, farMaster_); });
  toNear_ = std::thread([this] { Carry(peerOutput_[0], nearMaster_); });
}

LineRelay::~LineRelay() {
  // stop_ is set before joining, and each thread sees it within its 50 ms poll.
  stop_ = true;
  if (toFar_.joinable()) toFar_.join();
  if (toNear_.joinable()) toNear_.join();
  for (int fd : {nearMaster_, nearSlave_, farMaster_, farSlave_, peerOutput_[0], peerOutput_[1]})
    if (fd >= 0) close(fd);
}

void LineRelay::Carry(int from, int to) {
  char buffer[4096];
  while (!stop_) {
    pollfd ready{from, POLLIN, 0};
    // Every end stays open here, so nothing hangs up between peers; the time-out only lets stop_ be seen.
    if (poll(&ready, 1, 50) <= 0 || !(ready.revents & POLLIN)) continue;
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got <= 0) continue;
    // For example, 4096 bytes at 34909 bytes a second spend about 117 ms on the line, plus 16 ms
    // of latency.
    const auto onLine = std::chrono::duration<double>(static_cast<double>(got) / bytesPerSecond_);
    std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs_) + onLine);
    // If the destination can no longer be written, this direction stops for good.
    if (!WriteAll(to, buffer, static_cast<std::size_t>(got))) return;
  }
}

}  // namespace quillon::test
