#pragma once
// The console commands that carry a voice file: " ul " uploads a WAV file, converted to the device's
// format, into a field; " dl " downloads a field's file and converts it to WAV. Both use YModem.

#include <string>

#include "devicelink/console_session.h"
#include "devicelink/voice_converter.h"

namespace quillon {

// The name a local file gets on the device (without extension): the name without folder and without
// the extension, cut to 12 characters; blanks, control characters, "?", "\" and characters the
// device's code page cannot hold become "_".
std::string DeviceFileName(const std::string& localPath);

// Upload: 0 or the device's code; 100, 101, 103 (no local file), 104 (conversion failed); 14 or 100
// when the program's own sender gave up. The converted file is left in the session's temp folder.
int CmdUl(ConsoleSession& session, const std::string& fieldAddress, const std::string& localWavPath);
// Download into destinationFolder: 0 with localName set, 103 when the device holds no file (localName
// empty), the device's code, 100, 101, 104, or the receiver's own failure.
int CmdDl(ConsoleSession& session, const std::string& fieldAddress, const std::string& destinationFolder,
          std::string& localName);

}  // namespace quillon
