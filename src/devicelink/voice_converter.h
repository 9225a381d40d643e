#pragma once
// The conversion between the user's WAV files and the device's voice files around a transfer.

#include <string>

namespace quillon {

class VoiceConverter {
 public:
  virtual ~VoiceConverter() = default;
  // Paths are UTF-8. Each returns false when the conversion failed; the target may then be incomplete.
  virtual bool WavToDevice(const std::string& wavPath, const std::string& devicePath) = 0;
  virtual bool DeviceToWav(const std::string& devicePath, const std::string& wavPath) = 0;
};

}  // namespace quillon
