#pragma once
// Splits the logged-in console's input into commands. The program sends no line ending: a command is
// complete as soon as its last argument is followed by a blank. " seto " carries a whole device line
// after the object code; that line ends with its own blank, so the command ends at the first empty
// token (two blanks in a row outside quotes). A carriage return ends any command, as typed by hand.

#include <optional>
#include <string>
#include <vector>

namespace quillon::sim {

struct Command {
  std::string word;               // lower case: "geto", "seto", "getp", "del", "ul", "dl", "quit", ...
  std::vector<std::string> args;  // for " seto ": the object code, then the line's tokens
  bool ended_by_return = false;
};

class CommandParser {
 public:
  std::optional<Command> Feed(char byte);
  void Reset();
  bool idle() const { return tokens_.empty() && token_.empty(); }

 private:
  std::optional<Command> Complete(bool by_return);
  // Number of arguments after which the command is complete; -1 for " seto ".
  static int Arity(const std::string& word);

  std::vector<std::string> tokens_;
  std::string token_;
  bool in_quote_ = false;
  bool after_blank_ = false;
  bool after_return_ = false;
};

// The device line of a " seto " command, rebuilt from its tokens.
std::string JoinLine(const std::vector<std::string>& tokens, std::size_t from);

}  // namespace quillon::sim
