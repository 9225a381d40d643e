#pragma once
// The conversion between the user's WAV files and the device's voice files around a transfer.

#include <string>

namespace quillon {

// How a conversion ended. A failure lies in the file's content (not a WAV file, data the other format
// cannot hold) or on the disk (a file that could not be read or written); reason says why, for the user.
struct ConversionResult {
  enum class Fault { None, Content, Disk };
  Fault fault = Fault::None;
  std::string reason;
  bool ok() const { return fault == Fault::None; }
};

class VoiceConverter {
 public:
  virtual ~VoiceConverter() = default;
  // Paths are UTF-8. After a failure the target may be incomplete.
  virtual ConversionResult WavToDevice(const std::string& wavPath, const std::string& devicePath) = 0;
  virtual ConversionResult DeviceToWav(const std::string& devicePath, const std::string& wavPath) = 0;
};

}  // namespace quillon
