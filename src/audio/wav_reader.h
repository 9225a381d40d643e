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

namespace wav_detail {

// A frame must hold every byte a sample is read from: a 16-bit sample in a 1-byte frame, or a second
// 16-bit channel starting one byte before the end of a 2-byte frame, would read past it.
inline bool FrameHoldsSamples(const WavFormat& format) {
  const std::size_t width = format.bitsPerSample > 8 ? 2 : 1;
  const std::size_t last = format.channels == 2 ? format.blockAlign / 2 : 0;
  return format.blockAlign <= 4 && last + width <= format.blockAlign;
}

inline double ChannelValue(const std::uint8_t* frame, const WavFormat& format, std::size_t offset) {
  if (format.bitsPerSample <= 8) return (static_cast<int>(frame[offset]) - 128) * 256;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(frame[offset] | (frame[offset + 1] << 8)));
}

}  // namespace wav_detail

// One frame mixed to one sample. The only arithmetic (small integers converted and added) is exact,
// so it may be inlined anywhere without changing a result.
inline double MixFrame(const std::uint8_t* frame, const WavFormat& format) {
  double value = wav_detail::ChannelValue(frame, format, 0);
  if (format.channels == 2) value += wav_detail::ChannelValue(frame, format, format.blockAlign / 2);
  return value;
}

// Reads one frame (block align bytes) and mixes it to one sample.
inline WavSample ReadWavSample(ByteReader& source, const WavFormat& format) {
  const std::uint8_t* frame = wav_detail::FrameHoldsSamples(format) ? source.Take(format.blockAlign) : nullptr;
  if (frame == nullptr) return {wvBadData, 0.0};
  return {wvOk, MixFrame(frame, format)};
}

}  // namespace quillon
