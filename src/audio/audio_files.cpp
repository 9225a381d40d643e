/*
 * Converts a whole file by streaming the source through a converter into "<target>.partial", then
 * renaming that file onto the target. Both public functions are ConvertFile with a different
 * converter. Any failure removes the partial file and reports the converter's code, an English
 * message and errno; the target is replaced only by the final rename.
 */
#include "audio/audio_files.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <system_error>

#include "audio/device_to_wav.h"
#include "audio/wav_result.h"
#include "audio/wav_to_device.h"

namespace quillon {
namespace {

using Converter = std::function<int(std::istream&, std::ostream&, const ConversionProgress&)>;

// A sibling of the target, so that the final rename stays on one file system.
std::filesystem::path PartialName(const std::filesystem::path& target) {
  std::filesystem::path partial = target;
  partial += ".partial";
  return partial;
}

FileConversionResult Fail(int code, std::string error, int systemError = 0) {
  return {code, std::move(error), systemError};
}

FileConversionResult ConvertFile(const std::filesystem::path& from, const std::filesystem::path& to,
                                 const Converter& convert, const ConversionProgress& progress) {
  // errno is reset so the reported reason comes from this open, not from an earlier call; it may
  // stay 0.
  errno = 0;
  std::ifstream source(from, std::ios::binary);
  if (!source) return Fail(0, "cannot open \"" + from.string() + "\" for reading", errno);
  const std::filesystem::path partial = PartialName(to);
  // trunc overwrites any partial file left from an earlier run.
  std::ofstream target(partial, std::ios::binary | std::ios::trunc);
  if (!target) return Fail(0, "cannot create \"" + partial.string() + "\"", errno);

  errno = 0;
  const int code = convert(source, target, progress);
  // Closing flushes buffered bytes, so a failed final write shows on target before it is checked.
  target.close();
  const int streamError = errno;  // the stream's failed read or write (a full disk) leaves its reason here
  std::error_code ignored;
  // A converter error comes first and carries its own text, with no errno.
  if (code != wvOk) {
    std::filesystem::remove(partial, ignored);
    return Fail(code, WavResultText(code));
  }
  // Stream failures are checked even when the converter returned wvOk.
  if (source.bad() || !target) {
    std::filesystem::remove(partial, ignored);
    return Fail(0, source.bad() ? "cannot read \"" + from.string() + "\"" : "cannot write \"" + to.string() + "\"",
                streamError);
  }
  std::error_code renamed;
  // Only here does an existing file at to get replaced.
  std::filesystem::rename(partial, to, renamed);
  if (renamed) {
    std::filesystem::remove(partial, ignored);
    return Fail(0, "cannot write \"" + to.string() + "\": " + renamed.message(), renamed.value());
  }
  return {};
}

}  // namespace

FileConversionResult ConvertWavFileToDevice(const std::filesystem::path& wav, const std::filesystem::path& ktm,
                                            const ConversionProgress& progress) {
  return ConvertFile(wav, ktm, ConvertWavToDevice, progress);
}

FileConversionResult ConvertDeviceFileToWav(const std::filesystem::path& ktm, const std::filesystem::path& wav,
                                            const ConversionProgress& progress) {
  return ConvertFile(ktm, wav, ConvertDeviceToWav, progress);
}

}  // namespace quillon
