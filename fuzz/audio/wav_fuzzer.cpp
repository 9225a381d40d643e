// Arbitrary bytes as a WAV file and as a device file: the reader and the converters must return a
// result code, never crash, hang or read out of bounds.
//
//   build-fuzz/fuzz/audio/wav_fuzzer -max_len=4096 -max_total_time=300 corpus/

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "audio/device_to_wav.h"
#include "audio/wav_reader.h"
#include "audio/wav_to_device.h"

namespace {

class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

bool IsKnownResult(int result) {
  return result == quillon::wvOk || result == quillon::wvNotWave || result == quillon::wvNotPcm ||
         result == quillon::wvBadData;
}

// Low rates make thousands of outputs per input frame; keep each run short so the fuzzer explores.
bool CheapEnough(const std::string& bytes) {
  std::istringstream in(bytes);
  quillon::ByteReader reader(in);
  const quillon::WavHeader header = quillon::ParseWavHeader(reader);
  if (header.result != quillon::wvOk) return true;
  const std::uint64_t available = bytes.size() / header.format.blockAlign + 1;
  const std::uint64_t perFrame = 8000 / header.format.sampleRate + 1;
  return available * perFrame < 2'000'000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  NullBuffer sink;
  std::ostream out(&sink);
  std::string said;
  const quillon::ConversionProgress progress = [&](std::string_view text) { said.assign(text); };

  {
    std::istringstream in(bytes);
    quillon::ByteReader reader(in);
    const quillon::WavHeader header = quillon::ParseWavHeader(reader);
    if (!IsKnownResult(header.result)) __builtin_trap();
    for (int i = 0; header.result == quillon::wvOk && i < 64; ++i) {
      if (quillon::ReadWavSample(reader, header.format).result != quillon::wvOk) break;
    }
  }
  if (CheapEnough(bytes)) {
    std::istringstream in(bytes);
    if (!IsKnownResult(quillon::ConvertWavToDevice(in, out, progress))) __builtin_trap();
  }
  {
    std::istringstream in(bytes);
    if (quillon::ConvertDeviceToWav(in, out, progress) != quillon::wvOk) __builtin_trap();
  }
  return 0;
}
