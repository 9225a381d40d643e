// wav2ktm and ktm2wav: voice-file conversion between WAV and the device's ADPCM format.

#include <iostream>
#include <string_view>

#include "app/cli/cli_registry.h"
#include "audio/audio_files.h"

namespace quillon::cli {
namespace {

// Writes each progress fragment without a newline and flushes at once, so partial progress appears
// while the conversion is still running.
void PrintProgress(std::string_view text) {
  std::cout << text;
  std::cout.flush();
}

// Shared body of both subcommands: convert is the file-to-file converter. It is called with the
// input path, the output path and PrintProgress as its progress sink.
int RunConversion(const char* name, const std::vector<std::string>& args,
                  FileConversionResult (*convert)(const std::filesystem::path&, const std::filesystem::path&,
                                                  const ConversionProgress&)) {
  // Exactly two arguments are accepted. Any other count, zero included, is a usage error with
  // kUsage.
  if (args.size() != 2) {
    std::cerr << "quillon-cli " << name << ": expected two file names (see --help)\n";
    return kUsage;
  }
  // args[0] is the input and args[1] the output; both become std::filesystem::path.
  const FileConversionResult result = convert(args[0], args[1], PrintProgress);
  if (result.ok()) return kSuccess;
  std::cerr << "quillon-cli " << name << ": " << args[0] << ": " << result.error;
  // A nonzero code marks a refused input rather than a file error. It is shown after the message
  // and selects kRefused over kFileError.
  if (result.code != 0) std::cerr << " (" << result.code << ")";
  std::cerr << "\n";
  return result.code != 0 ? kRefused : kFileError;
}

// Static registration: constructing this object adds the subcommand to the registry before main
// runs.
const Registration wav2ktm{
    {"wav2ktm", "wav2ktm IN.wav OUT.ktm", "Convert a PCM WAV file to the device's 8000 Hz 4-bit ADPCM voice file",
     "Any PCM WAV (8 or 16 bit, mono or stereo, any rate) is mixed to mono, resampled to 8000 Hz with an\n"
     "anti-aliasing filter and encoded. Progress goes to standard output. On failure OUT.ktm is left as it\n"
     "was and the reason goes to standard error; exit status 2 for an unusable WAV, 3 for a file error.",
     [](const std::vector<std::string>& args) { return RunConversion("wav2ktm", args, ConvertWavFileToDevice); }}};

const Registration ktm2wav{
    {"ktm2wav", "ktm2wav IN.ktm OUT.wav", "Convert a device voice file to a 16-bit mono 8000 Hz PCM WAV file",
     "Progress goes to standard output. On failure OUT.wav is left as it was and the reason goes to\n"
     "standard error with exit status 3.",
     [](const std::vector<std::string>& args) { return RunConversion("ktm2wav", args, ConvertDeviceFileToWav); }}};

}  // namespace
}  // namespace quillon::cli
