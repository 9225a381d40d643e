#pragma once
// Subcommands of quillon-cli register themselves here from their own source files.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillon::cli {

// Exit statuses shared by every subcommand.
enum ExitStatus : int {
  kSuccess = 0,
  kUsage = 1,
  kRefused = 2,     // a refused value, an unknown configuration
  kFileError = 3,   // a file or folder could not be read or written
  kDeviceError = 4  // the device run did not fully succeed
};

struct Command {
  std::string name;      // as typed: "new", "wav2ktm" ...
  std::string synopsis;  // one line: "new FILE.qcf"
  std::string summary;   // one line: what it does
  std::string help;      // the full --help text (may be empty: synopsis and summary are printed)
  // args excludes the program and the subcommand name. Returns an ExitStatus.
  std::function<int(const std::vector<std::string>& args)> run;
};

void Register(Command command);
const std::vector<Command>& Commands();

// Static registration: `const quillon::cli::Registration reg{{...}};` in a subcommand's file.
struct Registration {
  explicit Registration(Command command) { Register(std::move(command)); }
};

// True when args hold "--help" or "-h"; prints the command's help to out.
bool HandleHelp(const Command& command, const std::vector<std::string>& args, std::ostream& out);

}  // namespace quillon::cli
