/*
 * Wraps the POSIX pseudo-terminal calls. OpenRawPty opens a pair, makes the slave raw at 38400
 * baud and marks both descriptors close-on-exec. ClosePty closes both and sets them to -1, so a
 * repeat call closes nothing. ReplaceSymlink creates the link under a ".tmp" name and renames it
 * over the old path in one step.
 */
#include "pty_port.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quillon::sim {

PtyPair OpenRawPty() {
  PtyPair pty;
  char name[256] = {};
  if (openpty(&pty.master, &pty.slave, name, nullptr, nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  termios tio{};
  if (tcgetattr(pty.slave, &tio) == 0) {
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    tcsetattr(pty.slave, TCSANOW, &tio);
  }
  int flags = fcntl(pty.master, F_GETFL);
  fcntl(pty.master, F_SETFL, flags | O_NONBLOCK);
  fcntl(pty.master, F_SETFD, FD_CLOEXEC);
  fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
  pty.slave_path = name;
  return pty;
}

void ClosePty(PtyPair& pty) {
  if (pty.master >= 0) close(pty.master);
  if (pty.slave >= 0) close(pty.slave);
  pty.master = pty.slave = -1;
}

bool ReplaceSymlink(const std::string& target, const std::string& link_path) {
  std::string temp = link_path + ".tmp";
  unlink(temp.c_str());
  if (symlink(target.c_str(), temp.c_str()) != 0) return false;
  if (rename(temp.c_str(), link_path.c_str()) != 0) {
    // errno is saved around the cleanup unlink so that the caller sees the error from rename.
    int saved = errno;
    unlink(temp.c_str());
    errno = saved;
    return false;
  }
  return true;
}

}  // namespace quillon::sim
