#pragma once
// The service menu behind the password "mubo": "1" starts a stream of log messages in braces, "3"
// stops it, "6" leaves. Everything typed here is echoed, a carriage return as CR LF.

#include <string>

#include "device_context.h"

namespace quillon::sim {

inline constexpr std::string_view kServiceMenuText =
    "\r\n--- Service menu ---\r\n1 - Start log\r\n3 - Stop log\r\n6 - Exit\r\nYour choice: ";

class ServiceMenu {
 public:
  explicit ServiceMenu(DeviceContext& context) : context_(context) {}
  // Returns when the user leaves the menu (the console is then logged out).
  void Run();

  // One log message: "{" kind, blank, line (-1: the system), blank, 17-character time stamp,
  // blank, text "}".
  static std::string FormatMessage(char kind, int line, const std::string& stamp, const std::string& text);

 private:
  void EmitStreamItem();
  std::string TimeStamp() const;

  DeviceContext& context_;
  bool streaming_ = false;
};

}  // namespace quillon::sim
