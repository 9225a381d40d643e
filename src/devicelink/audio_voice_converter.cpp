/*
 * Adapts the audio library's file conversions to ConversionResult: success gives an empty result,
 * a nonzero library code a content fault with its reason, and anything else a disk fault.
 */
#include "devicelink/audio_voice_converter.h"

#include <cstring>

#include "audio/audio_files.h"
#include "audio/wav_result.h"

namespace quillon {
namespace {

std::string ContentReason(int code) {
  switch (code) {
    case wvNotWave:
      return "это не файл WAV";
    case wvNotPcm:
      return "файл WAV не в формате PCM";
    default:
      return "данные файла непригодны для преобразования";
  }
}

// A failure with code 0 means the file could not be read or written; the system error's text is
// used when one was recorded.
ConversionResult FromAudio(const FileConversionResult& converted) {
  if (converted.ok()) return {};
  if (converted.code != 0) return {ConversionResult::Fault::Content, ContentReason(converted.code)};
  return {ConversionResult::Fault::Disk,
          converted.systemError != 0 ? std::strerror(converted.systemError) : "ошибка чтения или записи"};
}

}  // namespace

ConversionResult AudioVoiceConverter::WavToDevice(const std::string& wavPath, const std::string& devicePath) {
  return FromAudio(ConvertWavFileToDevice(wavPath, devicePath));
}

ConversionResult AudioVoiceConverter::DeviceToWav(const std::string& devicePath, const std::string& wavPath) {
  return FromAudio(ConvertDeviceFileToWav(devicePath, wavPath));
}

}  // namespace quillon
