// Arbitrary device bytes for the reply parser, the console session and the YModem receiver. The first
// byte picks the target and the size of the pieces the bytes arrive in.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "devicelink/console_session.h"
#include "devicelink/file_commands.h"
#include "devicelink/reply_parser.h"
#include "devicelink/ymodem.h"
#include "scripted_link.h"

namespace {

using quillon::ConsoleSession;
using quillon::test::ScriptedLink;

const std::string& Folder() {
  static const std::string folder =
      (std::filesystem::temp_directory_path() / ("quillon-fuzz-" + std::to_string(getpid()))).string();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((selector & 3) == 0) {
    quillon::ParseReply(bytes);
    return 0;
  }
  ScriptedLink link;
  ConsoleSession session{link, link};
  session.tempFolder = Folder();
  const std::size_t chunk = 1 + (selector >> 2);
  switch (selector & 3) {
    case 1: {  // the console: a reply, a login, a text wait
      link.Deliver(bytes, 1, chunk);
      session.WaitForReply();
      link.Deliver(bytes, 1, chunk);
      session.Login(selector & 0x80 ? "mubo" : "5827");
      link.Deliver(bytes, 1, chunk);
      session.WaitForAnyText({"-", "START"});
      break;
    }
    case 2: {  // the receiver: every request is answered with the next piece of the input
      std::size_t at = 0;
      link.onWrite = [&](const std::string&) {
        if (at < bytes.size()) {
          link.Deliver(bytes.substr(at, chunk * 64), 1, chunk);
          at += chunk * 64;
        }
      };
      std::string name;
      quillon::YmodemReceive(session, Folder(), name);
      break;
    }
    default: {  // a download: command wait, transfer, reply
      link.Deliver(bytes, 1, chunk);
      std::string local;
      quillon::CmdDl(session, "701", Folder() + "/dest", local);
      break;
    }
  }
  return 0;
}
