/*
 * Keeps the registry of quillon-cli subcommands and dispatches the command line to them. Each
 * subcommand's file adds its Command through a static Registration before main runs. main matches
 * argv[1] against the registered names and answers --help for the chosen command itself. Otherwise
 * it calls the command's run function with the remaining arguments and turns an escaping exception
 * into kFileError.
 */
#include <algorithm>
#include <iostream>

#include "cli_registry.h"

namespace quillon::cli {
namespace {

// The function-local static is built on first use, so registrations from other files' static
// initializers work whatever order those initializers run in.
std::vector<Command>& Storage() {
  static std::vector<Command> commands;
  return commands;
}

void PrintUsage(std::ostream& out) {
  out << "Usage: quillon-cli COMMAND [ARGS...]\n"
         "       quillon-cli COMMAND --help\n"
         "       quillon-cli --version\n\n"
         "The command-line face of Quillon, the RM72x auto-attendant configurator.\n\n"
         "Commands:\n";
  // A copy is sorted by name, because registration order follows static initialization rather than
  // the alphabet.
  std::vector<Command> sorted = Commands();
  std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  for (const Command& command : sorted) {
    out << "  " << command.synopsis << "\n      " << command.summary << "\n";
  }
}

}  // namespace

void Register(Command command) {
  Storage().push_back(std::move(command));
}

const std::vector<Command>& Commands() {
  return Storage();
}

bool HandleHelp(const Command& command, const std::vector<std::string>& args, std::ostream& out) {
  // --help or -h anywhere among the arguments wins, even after other options.
  const bool wanted =
      std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
  if (!wanted) return false;
  out << "Usage: quillon-cli " << command.synopsis << "\n\n" << command.summary << "\n";
  // help is known to be non-empty here, so back() is valid; a missing final newline is added.
  if (!command.help.empty()) out << "\n" << command.help << (command.help.back() == '\n' ? "" : "\n");
  return true;
}

}  // namespace quillon::cli

int main(int argc, char** argv) {
  using namespace quillon::cli;
  // With no command at all, usage goes to stderr and the status is kUsage. An explicit help
  // request prints it to stdout with kSuccess.
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h" || std::string(argv[1]) == "help") {
    PrintUsage(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? kUsage : kSuccess;
  }
  const std::string name = argv[1];
  if (name == "--version" || name == "-V") {
    std::cout << "quillon-cli " << QUILLON_VERSION << "\n";
    return kSuccess;
  }
  // Linear search: if two commands share a name, the first one registered runs.
  for (const Command& command : Commands()) {
    if (command.name == name) {
      const std::vector<std::string> args(argv + 2, argv + argc);
      if (HandleHelp(command, args, std::cout)) return kSuccess;
      try {
        return command.run(args);
      } catch (const std::exception& error) {
        std::cerr << "quillon-cli " << name << ": " << error.what() << "\n";
        // An exception from a command's run is reported with the command name and mapped to
        // kFileError.
        return kFileError;
      }
    }
  }
  std::cerr << "quillon-cli: unknown command \"" << name << "\"\n\n";
  PrintUsage(std::cerr);
  return kUsage;
}
