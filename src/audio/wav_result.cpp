/*
 * Maps each WavResult code to its command-line message. Any other value, including a negative one,
 * still gets a text that names the number.
 */
#include "audio/wav_result.h"

namespace quillon {

std::string WavResultText(int result) {
  switch (result) {
    case wvOk:
      return "success";
    case wvNotWave:
      return "not a WAV file (no RIFF/WAVE header)";
    case wvNotPcm:
      return "not a PCM WAV file (the format tag is not 1)";
    case wvBadData:
      return "unusable WAV data (a chunk or the format block cannot be read, no \"data\" chunk, block align other "
             "than 1, 2 or 4, no frames, or the data ends early)";
    default:
      return "unknown result " + std::to_string(result);
  }
}

}  // namespace quillon
