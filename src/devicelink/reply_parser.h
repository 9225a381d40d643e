#pragma once
// The reply of a console command: a payload, then "OK" or "ERR n", then the prompt "#".

#include <cstddef>
#include <string>
#include <string_view>

#include "devicelink/result_codes.h"

namespace quillon {

struct ParsedReply {
  bool complete = false;
  std::string payload;       // raw device bytes (code page 1251), trimmed of bytes up to 32 at both ends
  bool failed = false;       // "ERR n" rather than "OK"
  int code = 0;              // n of "ERR n" (any integer the device sent), 0 for "OK"
  std::size_t consumed = 0;  // bytes up to and including the prompt

  // trOk, the device's error n, or trUnknownDeviceError for a number outside 1..99 (0 included: an
  // "ERR" is never a success).
  TransferResult Result() const { return failed ? DeviceErrorResult(code) : trOk; }
};

// The status taken is the last "OK" or "ERR n" before the prompt, and everything in front of it is the
// payload. The prompt is the first "#" that is not inside a quoted ('...') text of the payload. A text
// of the payload never spans lines and the device puts its prompt on a line of its own, so a quote
// still open at the end of a line ends there: a stray apostrophe (a text holding one) hides no prompt.
// A reply without a prompt, with the prompt first, with no status, or with "ERR" followed by anything
// but an integer is not complete.
ParsedReply ParseReply(std::string_view text);

}  // namespace quillon
