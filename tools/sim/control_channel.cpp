/*
 * Owns a non-blocking UNIX listening socket and its accepted clients for the simulator's event
 * loop, which polls PollFds and calls Service for each ready fd. Service either accepts a client,
 * or reads its bytes into a per-client buffer in clients_ until whole lines are present; each line
 * goes to handler_, its reply is written back, and the strongest interrupt asked for is returned.
 * The destructor closes every client, then closes and unlinks the socket path.
 */
#include "control_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace quillon::sim {

ControlChannel::ControlChannel(std::string path, Handler handler)
    : path_(std::move(path)), handler_(std::move(handler)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path needs room for the terminating NUL, so a path as long as the field itself is refused.
  if (path_.size() >= sizeof address.sun_path) {
    throw std::system_error(ENAMETOOLONG, std::generic_category(), "control socket path");
  }
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ < 0) throw std::system_error(errno, std::generic_category(), "control socket");
  // Any file already at the path would make bind fail, so it is removed first and a restarted
  // simulator can reuse the path.
  unlink(path_.c_str());
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listen_fd_, 8) != 0) {
    int saved = errno;
    close(listen_fd_);
    throw std::system_error(saved, std::generic_category(), "control socket " + path_);
  }
}

ControlChannel::~ControlChannel() {
  for (auto& [fd, pending] : clients_) close(fd);
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    unlink(path_.c_str());
  }
}

std::vector<int> ControlChannel::PollFds() {
  std::vector<int> fds{listen_fd_};
  for (auto& [fd, pending] : clients_) fds.push_back(fd);
  return fds;
}

std::optional<Interrupt> ControlChannel::Service(int fd) {
  if (fd == listen_fd_) {
    int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Indexing inserts an empty pending buffer for the new client; a failed accept is ignored.
    if (client >= 0) clients_[client];
    return std::nullopt;
  }
  auto it = clients_.find(fd);
  if (it == clients_.end()) return std::nullopt;
  char buffer[1024];
  ssize_t n = read(fd, buffer, sizeof buffer);
  // A read of 0 means the client closed; any error other than EAGAIN or EINTR also drops the
  // client.
  if (n <= 0) {
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return std::nullopt;
    close(fd);
    clients_.erase(it);
    return std::nullopt;
  }
  it->second.append(buffer, static_cast<std::size_t>(n));
  std::optional<Interrupt> interrupt;
  for (;;) {
    auto& pending = clients_[fd];
    auto end = pending.find('\n');
    if (end == std::string::npos) break;
    std::string command = pending.substr(0, end);
    pending.erase(0, end + 1);
    // A trailing CR is stripped so that CR LF clients work; empty lines get no reply.
    if (!command.empty() && command.back() == '\r') command.pop_back();
    if (command.empty()) continue;
    ControlReply reply = handler_(command);
    std::string text = reply.text + "\n";
    // Replies are short; a client that does not read them loses them.
    [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
    // A stop outranks a power cycle asked for in the same breath.
    if (reply.interrupt && interrupt != Interrupt::kStop) interrupt = reply.interrupt;
  }
  // Nothing when no command in this read asked for an interrupt; all complete lines of the read
  // are handled before returning.
  return interrupt;
}

}  // namespace quillon::sim
