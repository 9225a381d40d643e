#pragma once
// A program run by a test as a user runs it: stdout on a pipe, stderr on a pipe or on a
// pseudo-terminal, both collected while the test waits; interrupted like Ctrl-C; killed and reaped
// when the test ends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace quillon::test {

class ProgramRun {
 public:
  ProgramRun(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env = {},
             bool stderrOnTerminal = false);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Collects output until condition holds (true) or timeoutMs passed or the program ended (false).
  bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
  bool WaitForErr(const std::string& text, int timeoutMs) {
    return WaitFor([&] { return err.find(text) != std::string::npos; }, timeoutMs);
  }
  bool WaitForOut(const std::string& text, int timeoutMs) {
    return WaitFor([&] { return out.find(text) != std::string::npos; }, timeoutMs);
  }
  void Interrupt();
  // Collects output until the program ends; its exit status, or -1 when it did not end in time (or was
  // ended by a signal).
  int Finish(int timeoutMs = 30000);

  std::string out;
  std::string err;

 private:
  void Collect(int waitMs);
  bool Reap() { return child_ && child_->Ended(); }

  std::unique_ptr<ChildProcess> child_;
  int outFd_ = -1;
  int errFd_ = -1;
};

}  // namespace quillon::test
