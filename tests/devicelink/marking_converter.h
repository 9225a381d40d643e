#pragma once
// "Converts" by copying with a marker in front, so a test sees which direction ran on which file.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devicelink/voice_converter.h"
#include "temp_folder.h"

namespace quillon::test {

class MarkingConverter final : public VoiceConverter {
 public:
  // With fail, every conversion fails this way; a disk fault first writes half of the target, as a full
  // disk would.
  bool fail = false;
  ConversionResult failure{ConversionResult::Fault::Content, "плохие данные"};
  std::vector<std::string> calls;
  ConversionResult WavToDevice(const std::string& wav, const std::string& device) override {
    return Copy("ktm:", wav, device);
  }
  ConversionResult DeviceToWav(const std::string& device, const std::string& wav) override {
    return Copy("wav:", device, wav);
  }

 private:
  ConversionResult Copy(const std::string& marker, const std::string& from, const std::string& to) {
    calls.push_back(marker + std::filesystem::path(from).filename().string() + ">" +
                    std::filesystem::path(to).filename().string());
    if (!std::filesystem::exists(from)) return {ConversionResult::Fault::Disk, "нет файла"};
    const std::string content = marker + TempFolder::Read(from);
    if (fail && failure.fault == ConversionResult::Fault::Disk) {
      std::ofstream(to, std::ios::binary) << content.substr(0, content.size() / 2);
    }
    if (fail) return failure;
    std::ofstream(to, std::ios::binary) << content;
    return {};
  }
};

}  // namespace quillon::test
