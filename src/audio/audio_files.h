#pragma once
// Whole-file conversions: the output appears under its name only when complete, so a failed or
// interrupted conversion never leaves a half-written file nor destroys an older one.

#include <filesystem>
#include <string>

#include "audio/conversion_progress.h"

namespace quillon {

struct FileConversionResult {
  int code = 0;         // the converter's WavResult; 0 also when the failure was the file system's
  std::string error;    // empty on success; otherwise one English line saying what went wrong
  int systemError = 0;  // with code 0: the errno of the failed read or write, 0 when the system gave none
  bool ok() const { return error.empty(); }
};

FileConversionResult ConvertWavFileToDevice(const std::filesystem::path& wav, const std::filesystem::path& ktm,
                                            const ConversionProgress& progress = {});

FileConversionResult ConvertDeviceFileToWav(const std::filesystem::path& ktm, const std::filesystem::path& wav,
                                            const ConversionProgress& progress = {});

}  // namespace quillon
