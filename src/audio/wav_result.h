#pragma once
// Result codes of reading a WAV file and converting it.

#include <string>

namespace quillon {

enum WavResult : int {
  wvOk = 0,
  wvNotWave = 201,  // no "RIFF" ... "WAVE" at the start, or shorter than 12 bytes
  wvNotPcm = 202,   // the format tag is not 1
  wvBadData = 203   // unreadable chunk or format block, no "data", odd block align, no frames, short frame
};

// A one-line English explanation of a result code, for command-line messages.
std::string WavResultText(int result);

}  // namespace quillon
