#pragma once
// A running rm72x-sim for one test, and a small scripted client on its pty.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::sim::testing {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// A private temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

class SimProcess {
 public:
  // Starts the simulator with `args` plus a control socket in a private folder.
  explicit SimProcess(std::vector<std::string> args = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  int fd() const { return fd_; }
  const std::string& port() const { return port_; }
  const TempDir& dir() const { return dir_; }

  void Send(std::string_view bytes);
  // Everything that arrives within `duration`.
  std::string ReadFor(Ms duration);
  // Reads until `text` arrived (returns all read, up to and including what came with it) or the
  // time-out passed (returns nothing; what was read is in `partial`).
  std::optional<std::string> ReadUntil(std::string_view text, Ms timeout, std::string* partial = nullptr);
  std::optional<unsigned char> ReadByte(Ms timeout);
  // Sends, then waits for the "#" prompt that ends a console reply.
  std::string Command(std::string_view bytes, Ms timeout = 2000ms);
  void Login(std::string_view password = "5827");

  // One control-channel command; returns its reply line.
  std::string Control(const std::string& command);
  // Sends SIGTERM and waits for the exit; returns the exit status.
  int Stop();

 private:
  TempDir dir_;
  std::string control_path_;
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string port_;
};

// The path of the simulator program under test.
std::string SimulatorPath();

}  // namespace quillon::sim::testing
