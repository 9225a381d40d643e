#pragma once
// A raw pseudo-terminal pair. The simulator keeps the slave open itself so that the master never sees
// a hang-up between two clients.

#include <string>

namespace quillon::sim {

struct PtyPair {
  int master = -1;
  int slave = -1;
  std::string slave_path;
};

// Opens a pty, puts the slave in raw mode (no echo, no line discipline) and makes the master
// non-blocking. Throws std::system_error on failure.
PtyPair OpenRawPty();
void ClosePty(PtyPair& pty);

// Replaces `link_path` with a symbolic link to `target`. Returns false (errno set) on failure.
bool ReplaceSymlink(const std::string& target, const std::string& link_path);

}  // namespace quillon::sim
