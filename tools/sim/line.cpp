/*
 * Moves bytes between the device code and the pty master. Incoming bytes are read in bulk, damaged
 * by the fault settings and queued with a ready time that models the line rate. Outgoing bytes are
 * damaged, cut into paced or random pieces and written with a stall limit. Every wait goes through
 * Pump, which polls the pty and the auxiliary control descriptors in slices of at most 100 ms.
 * Pump turns a stop request, a changed parent or a control-channel event into a thrown
 * LineInterrupt, so any ReadByte, Sleep or Write may unwind its caller.
 */
#include "line.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

namespace quillon::sim {

namespace {

// Set from the signal handler through RequestStop and read by CheckStop; a volatile sig_atomic_t
// is the type a handler may write.
volatile std::sig_atomic_t g_stop_requested = 0;

// Waits are cut into slices so that a stop signal or a vanished parent is noticed promptly.
constexpr auto kMaxPollSlice = std::chrono::milliseconds(100);
// A program that does not read at all must not block the device for ever: after this long the
// rest of an output is lost, as on a real line nobody listens to.
constexpr auto kStalledOutputLimit = std::chrono::milliseconds(1000);

}  // namespace

std::optional<FaultScope> ParseFaultScope(std::string_view text) {
  if (text == "transfer") return FaultScope::kTransfer;
  if (text == "console") return FaultScope::kConsole;
  if (text == "all") return FaultScope::kAll;
  return std::nullopt;
}

void Line::RequestStop() {
  g_stop_requested = 1;
}

Line::Line(int master_fd, LineOptions options, FaultDice& dice, TrafficLog& log)
    : fd_(master_fd), options_(options), dice_(dice), log_(log) {}

void Line::SetPowered(bool powered) {
  if (powered_ == powered) return;
  powered_ = powered;
  log_.Note(powered ? "power on" : "power off");
  if (!powered) input_.clear();
}

void Line::SetFaultRates(double corrupt, double drop) {
  options_.corrupt_rate = corrupt;
  options_.drop_rate = drop;
}

std::optional<std::uint8_t> Line::Damage(std::uint8_t byte) {
  const FaultScope scope = options_.fault_scope;
  // Damage applies under kAll, under kTransfer while a transfer runs, and under kConsole while
  // none runs. For example, kConsole with transfer_active_ false compares false == false and hits.
  const bool hit = scope == FaultScope::kAll || (scope == FaultScope::kTransfer) == transfer_active_;
  if (!hit) return byte;
  // Each byte is first tested for loss; only a byte that survives is tested for corruption.
  if (dice_.Chance(options_.drop_rate)) return std::nullopt;
  if (dice_.Chance(options_.corrupt_rate)) return dice_.Corrupt(byte);
  return byte;
}

Clock::duration Line::ByteTime() const {
  if (options_.line_rate <= 0) return Clock::duration::zero();
  // Uses 11 bits per byte, so at 38400 baud one byte takes about 286 microseconds.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(11.0 / options_.line_rate));
}

void Line::CheckStop() {
  if (g_stop_requested) throw LineInterrupt{Interrupt::kStop};
  // A parent_ of 0 means no watch; once the watched parent exits, getppid reports a different
  // process.
  if (parent_ != 0 && getppid() != parent_) throw LineInterrupt{Interrupt::kStop};
}

void Line::Pump(TimePoint until, bool want_output) {
  CheckStop();
  auto now = Clock::now();
  // The wait is clamped between zero and one slice, so a past deadline polls without blocking.
  auto wait = std::min<Clock::duration>(std::max<Clock::duration>(until - now, Clock::duration::zero()), kMaxPollSlice);
  std::vector<pollfd> fds;
  fds.push_back({fd_, static_cast<short>(POLLIN | (want_output ? POLLOUT : 0)), 0});
  if (aux_) {
    for (int fd : aux_->PollFds()) fds.push_back({fd, POLLIN, 0});
  }
  // Rounds up so a wait of 0.2 ms polls for 1 ms instead of 0, which avoids spinning just short of
  // the deadline.
  int timeout_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
  int ready = poll(fds.data(), fds.size(), timeout_ms);
  // A failed poll, such as one broken by a stop signal, only checks for stop; the calling loop
  // then polls again.
  if (ready < 0) {
    CheckStop();
    return;
  }
  if (fds[0].revents & POLLIN) ReadAvailable();
  output_ready_ = (fds[0].revents & POLLOUT) != 0;
  for (std::size_t i = 1; i < fds.size(); ++i) {
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
      // A control-channel event may demand a power cycle or stop, which unwinds out of whichever
      // wait was running.
      if (auto interrupt = aux_->Service(fds[i].fd)) throw LineInterrupt{*interrupt};
    }
  }
  CheckStop();
}

void Line::ReadAvailable() {
  char buffer[4096];
  for (;;) {
    // Keeps reading until read reports no data or an error.
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return;
    // Bytes arriving while the device is off are still drained from the pty but never queued or
    // logged.
    if (!powered_) continue;  // nobody at the device end while it is off
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(n));
    for (ssize_t i = 0; i < n; ++i) {
      if (auto byte = Damage(static_cast<std::uint8_t>(buffer[i]))) bytes.push_back(static_cast<char>(*byte));
    }
    log_.Received(bytes);
    auto now = Clock::now();
    auto byte_time = ByteTime();
    // Each byte becomes ready one byte time after the later of now and the previous byte. Three
    // bytes read together at 38400 baud become ready about 0.29, 0.57 and 0.86 ms later; with no
    // rate set they are ready at once.
    for (char c : bytes) {
      TimePoint ready = now;
      if (byte_time != Clock::duration::zero()) {
        ready = std::max(now, last_input_ready_) + byte_time;
        last_input_ready_ = ready;
      }
      input_.push_back({static_cast<std::uint8_t>(c), ready});
    }
  }
}

// Returns the front byte once its ready time has passed. Otherwise it pumps until the earlier of
// the deadline and that ready time, and at the deadline it returns nothing after a stop check.
std::optional<std::uint8_t> Line::ReadByte(TimePoint deadline) {
  for (;;) {
    auto now = Clock::now();
    TimePoint wake = deadline;
    if (!input_.empty()) {
      if (input_.front().ready <= now) {
        std::uint8_t byte = input_.front().byte;
        input_.pop_front();
        return byte;
      }
      wake = std::min(wake, input_.front().ready);
    }
    if (now >= deadline) {
      CheckStop();
      return std::nullopt;
    }
    Pump(wake, false);
  }
}

void Line::DrainInput(Millis quiet) {
  // Each byte received restarts the quiet window, so this ends only after `quiet` passes with no
  // input.
  while (ReadByte(After(quiet))) {
  }
}

void Line::DiscardInput() {
  // Pulls what the pty already holds into the queue first, so those bytes are dropped too,
  // including ones not yet ready.
  ReadAvailable();
  input_.clear();
}

void Line::Sleep(Millis duration) {
  SleepUntil(After(duration));
}

void Line::SleepUntil(TimePoint until) {
  while (Clock::now() < until) Pump(until, false);
  CheckStop();
}

void Line::Write(std::string_view bytes) {
  // While the device is off or silent, output is neither written nor logged.
  if (!powered_ || silent_ || bytes.empty()) return;
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (auto byte = Damage(static_cast<std::uint8_t>(c))) out.push_back(static_cast<char>(*byte));
  }
  auto byte_time = ByteTime();
  // At 38400 baud about 17 bytes take 5 ms: pieces that size keep the pacing smooth.
  std::size_t paced_piece = options_.line_rate > 0 ? std::max(1, options_.line_rate / 11 / 200) : out.size();
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t piece = std::min(paced_piece, out.size() - at);
    if (options_.chunk_max > 0) {
      piece = std::min<std::size_t>(piece, static_cast<std::size_t>(dice_.Uniform(1, options_.chunk_max)));
    }
    if (byte_time != Clock::duration::zero()) {
      // next_output_ is when the line is free again. Each piece waits for it and then books its
      // own transmission time, so back-to-back Write calls stay paced.
      SleepUntil(next_output_);
      next_output_ = std::max(next_output_, Clock::now()) + byte_time * static_cast<int>(piece);
    } else if (options_.chunk_max > 0 && at > 0) {
      // When output is unpaced but chunked, a 1 ms gap between pieces keeps them from arriving in
      // one read.
      Sleep(Millis(1));
    }
    WritePiece(std::string_view(out).substr(at, piece));
    at += piece;
  }
}

void Line::WritePiece(std::string_view piece) {
  // The limit restarts after every partial write, so only 1000 ms without progress gives up the
  // rest.
  auto give_up = After(std::chrono::duration_cast<Millis>(kStalledOutputLimit));
  std::size_t done = 0;
  while (done < piece.size()) {
    ssize_t n = write(fd_, piece.data() + done, piece.size() - done);
    if (n > 0) {
      log_.Sent(piece.substr(done, static_cast<std::size_t>(n)));
      done += static_cast<std::size_t>(n);
      give_up = After(std::chrono::duration_cast<Millis>(kStalledOutputLimit));
      continue;
    }
    // Any error other than EAGAIN or EINTR abandons the piece; those two wait for the pty to
    // accept more.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    if (Clock::now() >= give_up) {
      log_.Note("output stalled, rest dropped");
      return;
    }
    output_ready_ = false;
    // Waiting for writability still reads input and serves the control channel, so a stalled write
    // can be interrupted.
    Pump(give_up, true);
  }
}

}  // namespace quillon::sim
