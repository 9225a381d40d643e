/*
 * Turns console bytes into Commands one byte at a time: characters build token_, a blank moves it
 * into tokens_, and a command is complete when the word's arity is reached, at two blanks in a row
 * for "seto", or at any CR or LF. Quotes keep blanks inside a token. Complete lowercases the word,
 * splits off the arguments and resets all state for the next command.
 */
#include "command_parser.h"

#include <algorithm>
#include <cctype>

namespace quillon::sim {

int CommandParser::Arity(const std::string& word) {
  // With arity 1, "geto 301 " completes at the blank after 301, when tokens_ holds two entries;
  // unknown words have arity 0 and complete at the blank after the word.
  if (word == "geto" || word == "getp" || word == "del" || word == "ul" || word == "dl") return 1;
  if (word == "seto") return -1;
  return 0;
}

void CommandParser::Reset() {
  tokens_.clear();
  token_.clear();
  in_quote_ = false;
  after_blank_ = false;
}

std::optional<Command> CommandParser::Complete(bool by_return) {
  if (!token_.empty()) tokens_.push_back(std::move(token_));
  std::vector<std::string> tokens = std::move(tokens_);
  Reset();
  if (tokens.empty()) {
    // A return with nothing collected gives an empty-word command, which the console answers with
    // a bare prompt.
    if (!by_return) return std::nullopt;
    return Command{"", {}, true};
  }
  Command command;
  command.word = tokens.front();
  std::transform(command.word.begin(), command.word.end(), command.word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  command.args.assign(tokens.begin() + 1, tokens.end());
  command.ended_by_return = by_return;
  return command;
}

std::optional<Command> CommandParser::Feed(char byte) {
  bool after_return = after_return_;
  after_return_ = byte == '\r';
  if (byte == '\r' || byte == '\n') {
    // The line feed of a typed CR LF is not a second, empty line.
    if (byte == '\n' && after_return && idle()) return std::nullopt;
    return Complete(true);
  }
  if (in_quote_) {
    token_.push_back(byte);
    // Quote characters stay in the token, so a quoted value is passed on exactly as typed.
    if (byte == '\'') in_quote_ = false;
    return std::nullopt;
  }
  if (byte != ' ') {
    token_.push_back(byte);
    if (byte == '\'') in_quote_ = true;
    after_blank_ = false;
    return std::nullopt;
  }
  bool second_blank = after_blank_;
  after_blank_ = true;
  if (token_.empty()) {
    // Blanks with no token pending are otherwise ignored; for "seto" the second blank ends the
    // command only once the word and the object code are in, so "seto 301  " completes with args
    // {"301"}.
    if (second_blank && tokens_.size() >= 2 && Arity(tokens_.front()) < 0) return Complete(false);
    return std::nullopt;
  }
  if (tokens_.empty()) {
    // Only the word is lowercased here, so that Arity can recognise it; arguments keep their case.
    std::transform(token_.begin(), token_.end(), token_.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  tokens_.push_back(std::move(token_));
  token_.clear();
  int arity = Arity(tokens_.front());
  if (arity >= 0 && static_cast<int>(tokens_.size()) == arity + 1) return Complete(false);
  return std::nullopt;
}

std::string JoinLine(const std::vector<std::string>& tokens, std::size_t from) {
  std::string line;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    line += tokens[i];
    // Every token is followed by a blank, the last one included: {"a", "b"} from 0 gives "a b ".
    line += ' ';
  }
  return line;
}

}  // namespace quillon::sim
