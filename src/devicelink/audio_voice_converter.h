#pragma once
// The voice-file conversion of the audio library behind the device link's converter interface.

#include "devicelink/voice_converter.h"

namespace quillon {

class AudioVoiceConverter final : public VoiceConverter {
 public:
  ConversionResult WavToDevice(const std::string& wavPath, const std::string& devicePath) override;
  ConversionResult DeviceToWav(const std::string& devicePath, const std::string& wavPath) override;
};

}  // namespace quillon
