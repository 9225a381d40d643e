#pragma once
// The console speaks code page 1251; the program keeps UTF-8. These convert at the line.

#include <string>
#include <string_view>

namespace quillon {

// UTF-8 to the device's bytes. A character the code page cannot hold becomes "?", so a command is
// never cut short or sent with bytes the device would misread as something else.
std::string ToDeviceText(std::string_view utf8);
std::string FromDeviceText(std::string_view bytes);

}  // namespace quillon
