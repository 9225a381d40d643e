// rm72x-sim: a simulated RM72x device on a pseudo-terminal (see README.md).
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "line.h"
#include "options.h"
#include "pty_port.h"
#include "simulator.h"

namespace {

// The handler only sets the flag; the line notices it within one poll slice.
void OnStopSignal(int) {
  quillon::sim::Line::RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillon::sim;
  // Exits with 0 after help, 2 after an option error and 1 after an exception.
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.show_help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "rm72x-sim: %s\n%s", parsed.error.c_str(), UsageText());
    return 2;
  }
  // Stop with the parent: tests and the demo must never leave a device behind.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // With SIGPIPE ignored, a write to a closed pty fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    std::vector<ObjectLayout> layouts =
        parsed.options.store_path.empty() ? DefaultLayouts() : LayoutsFromSettingsFile(parsed.options.store_path);
    PtyPair pty = OpenRawPty();
    {
      // The inner scope destroys the Simulator before ClosePty closes the pty it uses.
      Simulator simulator(parsed.options, std::move(layouts), pty);
      // The slave path is printed and flushed before Run, so a parent reading stdout can open the
      // device while it runs.
      std::printf("%s\n", pty.slave_path.c_str());
      std::fflush(stdout);
      simulator.Run();
    }
    ClosePty(pty);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rm72x-sim: %s\n", error.what());
    return 1;
  }
  return 0;
}
