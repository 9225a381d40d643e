#pragma once
// A serial line between our port and a peer program, made of a pseudo-terminal on each side and a
// relay that holds every chunk for the time it would spend on the wire. A bare pseudo-terminal
// differs from a line in two ways that matter to lrzsz: it delivers at once, so a peer that purges
// its input just after writing a request (as rz does) discards the answer a real line would still be
// carrying; and a program that flushes its terminal on exit takes back its last reply (rz's final ACK)
// unless the relay has already read it. The peer therefore writes into a pipe, which nothing flushes.

#include <atomic>
#include <string>
#include <thread>

namespace quillon::test {

class LineRelay {
 public:
  // bytesPerSecond paces the line; every chunk also waits latencyMs, like a USB adapter holding what
  // it received for its latency timer (16 ms by default). That margin also covers a peer held up by
  // the scheduler between writing a request and purging its input.
  explicit LineRelay(double bytesPerSecond, int latencyMs = 16);
  ~LineRelay();
  LineRelay(const LineRelay&) = delete;
  LineRelay& operator=(const LineRelay&) = delete;

  bool Ok() const { return ok_; }
  // The terminal for our side (a path to open), and the peer program's standard input and output.
  const std::string& NearPath() const { return nearPath_; }
  int PeerInput() const { return farSlave_; }
  int PeerOutput() const { return peerOutput_[1]; }

 private:
  void Carry(int from, int to);

  double bytesPerSecond_;
  int latencyMs_;
  bool ok_ = false;
  int nearMaster_ = -1;
  int nearSlave_ = -1;
  int farMaster_ = -1;
  int farSlave_ = -1;
  int peerOutput_[2] = {-1, -1};
  std::string nearPath_;
  std::atomic<bool> stop_{false};
  std::thread toFar_;
  std::thread toNear_;
};

}  // namespace quillon::test
