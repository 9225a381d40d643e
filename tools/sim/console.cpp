/*
 * Serves the device's console over the line forever, sending each byte by context_.state: while
 * logged out the bytes build a password line, while in kConsole state CommandParser turns them
 * into Commands for Execute. The console password switches state and resets the parser; the
 * service password runs ServiceMenu. Object commands first look for an injected error in
 * context_.errors, then use ObjectStore, and "ul" and "dl" run YModem over the same line. Text
 * replies go through Reply, which waits settings.reply_delay before writing.
 */
#include "console.h"

#include "service_menu.h"
#include "ymodem.h"

namespace quillon::sim {

namespace {

std::string Trim(std::string_view text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void Console::Run() {
  for (;;) {
    auto byte = context_.line.ReadByte(TimePoint::max());
    // An empty read is skipped and the loop reads again.
    if (!byte) continue;
    char c = static_cast<char>(*byte);
    if (context_.state == DeviceState::kConsole) {
      if (auto command = parser_.Feed(c)) Execute(*command);
    } else {
      OnLoggedOutByte(c);
    }
  }
}

void Console::Reply(std::string_view text) {
  if (context_.settings.reply_delay.count() > 0) context_.line.Sleep(context_.settings.reply_delay);
  context_.line.Write(text);
}

void Console::ReplyStatus(int code, std::string_view payload) {
  std::string text(payload);
  if (!text.empty()) text += ' ';
  // Code 0 with payload "5827" gives "5827 OK\r\n#"; code 3 with no payload gives "ERR 3\r\n#".
  text += code == 0 ? "OK" : "ERR " + std::to_string(code);
  text += "\r\n#";
  Reply(text);
}

void Console::OnLoggedOutByte(char byte) {
  bool after_return = after_return_;
  after_return_ = byte == '\r';
  // An LF right after a CR is dropped, so CR LF submits the line once.
  if (byte == '\n' && after_return) return;
  if (byte != '\r' && byte != '\n') {
    password_line_.push_back(byte);
    return;
  }
  // Only spaces are trimmed, at both ends; tabs and other bytes stay in the password.
  std::string text = Trim(password_line_);
  password_line_.clear();
  OnPassword(text);
}

void Console::OnPassword(const std::string& text) {
  if (text == kServicePassword) {
    // The service menu stays open to a busy device: it is how one watches the calls.
    ServiceMenu(context_).Run();
    return;
  }
  // An empty line or "quit" repeats the prompt without BUSY or ERROR.
  if (text.empty() || text == "quit") {
    Reply(std::string("\r\n") + std::string(kPasswordPrompt));
  } else if (context_.settings.busy) {
    Reply(std::string("\r\nBUSY\r\n") + std::string(kPasswordPrompt));
  } else if (text == context_.store.ConsolePassword()) {
    context_.state = DeviceState::kConsole;
    parser_.Reset();
    Reply("\r\n#");
  } else {
    Reply(std::string("\r\nERROR\r\n") + std::string(kPasswordPrompt));
  }
}

void Console::Execute(const Command& command) {
  const std::string& word = command.word;
  if (word.empty()) {
    Reply("\r\n#");
  } else if (word == "quit") {
    context_.state = DeviceState::kLoggedOut;
    // The password line is cleared so that the next login starts empty.
    password_line_.clear();
    Reply(std::string("OK\r\n") + std::string(kPasswordPrompt));
  } else if (word == "geto" || word == "seto" || word == "getp" || word == "del" || word == "ul" || word == "dl") {
    ObjectCommand(command);
  } else {
    ReplyStatus(kErrUnknownCommand);
  }
}

void Console::ObjectCommand(const Command& command) {
  const std::string& word = command.word;
  if (command.args.empty()) {
    ReplyStatus(kStoreBadObject);
    return;
  }
  const std::string& target = command.args[0];
  // A queued error for this target answers the command in place of the store, for every object
  // command.
  if (auto injected = context_.errors.Take(target)) {
    ReplyStatus(*injected);
    return;
  }
  ObjectStore& store = context_.store;
  if (word == "geto") {
    auto line = store.ReadObject(target);
    line ? ReplyStatus(0, *line) : ReplyStatus(kStoreBadObject);
    return;
  }
  if (word == "seto") {
    // The stored line is rebuilt from the tokens after the code, so it ends with a blank.
    ReplyStatus(store.WriteObject(target, JoinLine(command.args, 1)));
    return;
  }
  auto field = store.FindField(target);
  if (word == "getp") {
    field ? ReplyStatus(0, *store.ReadField(*field)) : ReplyStatus(kStoreBadObject);
    return;
  }
  // "del", "ul" and "dl" accept only fields marked as files; any other field answers as a bad
  // object.
  if (!field || !field->field().is_file) {
    ReplyStatus(kStoreBadObject);
    return;
  }
  if (word == "del") {
    ReplyStatus(store.RemoveFile(*field) ? 0 : kErrNoFile);
  } else if (word == "ul") {
    Upload(*field);
  } else {
    Download(*field);
  }
}

void Console::Upload(const ObjectStore::FieldRef& field) {
  // The reply delay is applied here directly because no text is written before the transfer
  // starts.
  if (context_.settings.reply_delay.count() > 0) context_.line.Sleep(context_.settings.reply_delay);
  ReceiveOptions options;
  options.refuse_blocks = context_.settings.faults.nak_blocks;
  options.lose_last_ack = context_.settings.faults.lose_last_ack;
  ReceiveOutcome outcome = ReceiveFile(context_.line, options);
  if (outcome.error == 0 && outcome.file) {
    // The file is stored only when the receive succeeded; the reply then reports the outcome's
    // error code either way.
    context_.store.SetFile(field, StoredFile{outcome.file->name, std::move(outcome.file->data)});
  }
  context_.line.Write(outcome.error == 0 ? "\r\nOK\r\n#" : "\r\nERR " + std::to_string(outcome.error) + "\r\n#");
}

void Console::Download(const ObjectStore::FieldRef& field) {
  const StoredFile* file = context_.store.File(field);
  if (!file) {
    // A field with no file answers "-" and the prompt, with no status word.
    Reply("-\r\n#");
    return;
  }
  // "START" is written before the YModem send begins; the status and prompt follow only after the
  // transfer.
  Reply("START");
  SendOptions options;
  options.repeat_blocks = context_.settings.faults.repeat_blocks;
  options.long_blocks = !context_.settings.short_blocks;
  options.lose_header_block = context_.settings.faults.lose_header_block;
  SendOutcome outcome = SendFile(context_.line, file->name, file->data, options);
  context_.line.Write(outcome.error == 0 ? "\r\nOK\r\n#" : "\r\nERR " + std::to_string(outcome.error) + "\r\n#");
}

}  // namespace quillon::sim
