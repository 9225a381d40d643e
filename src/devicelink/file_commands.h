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

// Upload: trOk or the device's error; trTimeout, trCancelled, trLineLost, trNoFile (no local file),
// trConvertFailed (the session's fileFault says why); trTooManyFailures or trTimeout when the program's
// own sender gave up. The converted file is left in the session's temp folder.
TransferResult CmdUl(ConsoleSession& session, const std::string& fieldAddress, const std::string& localWavPath);
// Download into destinationFolder: trOk with localName set, trNoFile when the device holds no file
// (localName empty), the device's error, trTimeout, trCancelled, trLineLost, the receiver's own failure,
// or (with the session's fileFault) trBadFileName, trConvertFailed, trWriteFailed. A WAV of the same name
// is replaced only by a complete new one: after any failure it is as it was, and the command's own
// temporary files are gone.
TransferResult CmdDl(ConsoleSession& session, const std::string& fieldAddress, const std::string& destinationFolder,
                     std::string& localName);

}  // namespace quillon
