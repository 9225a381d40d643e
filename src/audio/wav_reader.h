#pragma once
// Reading PCM WAV files one frame at a time.

#include <cstdint>

#include "audio/byte_stream.h"
#include "audio/wav_result.h"

namespace quillon {

// The first 16 bytes of the "fmt " chunk.
struct WavFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

struct WavHeader {
  int result = wvOk;
  WavFormat format;
  std::uint32_t frames = 0;  // data length / block align
};

// Reads up to the start of the "data" chunk's contents.
WavHeader ParseWavHeader(ByteReader& source);

struct WavSample {
  int result = wvOk;
  double value = 0.0;  // the first channel, plus the second one when there are exactly two
};

// Reads one frame (block align bytes) and mixes it to one sample.
WavSample ReadWavSample(ByteReader& source, const WavFormat& format);

}  // namespace quillon
