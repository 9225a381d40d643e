#include "devicelink/audio_voice_converter.h"

#include "audio/audio_files.h"

namespace quillon {

bool AudioVoiceConverter::WavToDevice(const std::string& wavPath, const std::string& devicePath) {
  return ConvertWavFileToDevice(wavPath, devicePath).ok();
}

bool AudioVoiceConverter::DeviceToWav(const std::string& devicePath, const std::string& wavPath) {
  return ConvertDeviceFileToWav(devicePath, wavPath).ok();
}

}  // namespace quillon
