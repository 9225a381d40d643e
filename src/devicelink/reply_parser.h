#pragma once
// The reply of a console command: a payload, then "OK" or "ERR n", then the prompt "#".

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

struct ParsedReply {
  bool complete = false;
  std::string payload;       // raw device bytes (code page 1251), trimmed of bytes up to 32 at both ends
  int code = 0;              // 0 for "OK", n for "ERR n"
  std::size_t consumed = 0;  // bytes up to and including the prompt
};

// The status taken is the last "OK" or "ERR n" before the prompt, and everything in front of it is the
// payload. The prompt is the first "#" that is not inside a quoted ('...') text of the payload. A reply
// without a prompt, with the prompt first, with no status, or with "ERR" followed by anything but a
// number from 1 to 99 is not complete.
ParsedReply ParseReply(std::string_view text);

}  // namespace quillon
