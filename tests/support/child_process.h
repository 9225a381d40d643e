#pragma once
// A program started for one test: its first stdout line, its exit status; killed and reaped when the
// test ends.

#include <string>
#include <vector>

namespace quillon::test {

class ChildProcess {
 public:
  // Starts program with args; stdin, stdout and stderr are the given fds when not -1 (else stdout is a
  // pipe read by FirstLine, stdin and stderr are the test's). workDir, when not empty, is its working
  // folder; env entries ("NAME=value") are added to the test's environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, int stdinFd = -1, int stdoutFd = -1,
               const std::string& workDir = {}, const std::vector<std::string>& env = {}, int stderrFd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  std::string FirstLine(int timeoutMs = 5000);
  // Everything the program wrote to stdout until it exited.
  std::string ReadAll();
  // Waits for the exit (at most timeoutMs); the exit status, or -1 when it had to be killed.
  int Wait(int timeoutMs = 10000);
  // Whether the program has ended, without waiting; then Status is its exit status (-1 when it was
  // ended by a signal).
  bool Ended();
  int Status() const { return status_; }
  void Signal(int signal);

 private:
  int pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  int status_ = -1;
};

}  // namespace quillon::test
