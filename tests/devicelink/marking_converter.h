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
  bool fail = false;
  std::vector<std::string> calls;
  bool WavToDevice(const std::string& wav, const std::string& device) override { return Copy("ktm:", wav, device); }
  bool DeviceToWav(const std::string& device, const std::string& wav) override { return Copy("wav:", device, wav); }

 private:
  bool Copy(const std::string& marker, const std::string& from, const std::string& to) {
    calls.push_back(marker + std::filesystem::path(from).filename().string() + ">" +
                    std::filesystem::path(to).filename().string());
    if (fail || !std::filesystem::exists(from)) return false;
    std::ofstream(to, std::ios::binary) << marker << TempFolder::Read(from);
    return true;
  }
};

}  // namespace quillon::test
