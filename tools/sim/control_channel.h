#pragma once
// The control channel: a UNIX stream socket that takes one command per line and answers each with one
// line starting "OK" or "ERR". Any number of clients may connect one after another or at once.

#include <functional>
#include <map>
#include <string>

#include "line.h"

namespace quillon::sim {

struct ControlReply {
  std::string text;  // "OK ..." or "ERR ..."
  std::optional<Interrupt> interrupt;
};

class ControlChannel : public AuxiliarySource {
 public:
  using Handler = std::function<ControlReply(const std::string& command)>;

  ControlChannel(std::string path, Handler handler);
  ~ControlChannel() override;
  ControlChannel(const ControlChannel&) = delete;
  ControlChannel& operator=(const ControlChannel&) = delete;

  std::vector<int> PollFds() override;
  std::optional<Interrupt> Service(int fd) override;

 private:
  std::string path_;
  Handler handler_;
  int listen_fd_ = -1;
  std::map<int, std::string> clients_;  // fd -> bytes of an unfinished line
};

}  // namespace quillon::sim
