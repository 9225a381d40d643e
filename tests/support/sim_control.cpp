/*
 * Helpers for tests that drive the simulator: SimControl writes one newline-ended command to its
 * UNIX control socket and reads back a single reply line, and TestWav builds a small mono PCM WAV
 * in memory.
 */
#include "sim_control.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace quillon::test {

std::string SimControl(const std::string& socketPath, const std::string& command) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "no control";
  }
  const std::string line = command + "\n";
  [[maybe_unused]] ssize_t sent = write(fd, line.data(), line.size());
  std::string reply;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') reply += c;
  close(fd);
  return reply;
}

std::string TestWav(std::size_t samples) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string data;
  // Samples rise by 37 and wrap at 2000: sample 54 is 1998, sample 55 is 35.
  for (std::size_t i = 0; i < samples; ++i) data += le(static_cast<std::uint16_t>((i * 37) % 2000), 2);
  // All header fields are little-endian; 100 samples give 200 data bytes, a RIFF size of 236, a
  // byte rate of 16000 (8000 times 2) and a block align of 2.
  return "RIFF" + le(36 + static_cast<std::uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(static_cast<std::uint32_t>(data.size()), 4) +
         data;
}

}  // namespace quillon::test
