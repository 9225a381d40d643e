#pragma once
// The device's text console: the password prompt, the "#" prompt and the object and file commands.
// Replies end in "OK" or "ERR n" and then the prompt "#"; nothing typed is echoed, so a reply holds
// nothing but its payload and status.

#include <string>
#include <string_view>

#include "command_parser.h"
#include "device_context.h"

namespace quillon::sim {

inline constexpr std::string_view kPasswordPrompt = "Password: ";
inline constexpr std::string_view kServicePassword = "mubo";
inline constexpr int kErrUnknownCommand = 4;

class Console {
 public:
  explicit Console(DeviceContext& context) : context_(context) {}
  // Serves the console until an interrupt (power cycle, stop) unwinds it.
  [[noreturn]] void Run();

 private:
  void OnLoggedOutByte(char byte);
  void OnPassword(const std::string& text);
  void Execute(const Command& command);
  void Reply(std::string_view text);
  void ReplyStatus(int code, std::string_view payload = {});
  void ObjectCommand(const Command& command);
  void Upload(const ObjectStore::FieldRef& field);
  void Download(const ObjectStore::FieldRef& field);

  DeviceContext& context_;
  CommandParser parser_;
  std::string password_line_;
  bool after_return_ = false;
};

}  // namespace quillon::sim
