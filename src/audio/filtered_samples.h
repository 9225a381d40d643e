#pragma once
// The input side of the resampler: frames read ahead in blocks, mixed, and passed through the
// anti-aliasing filter that the sample rate calls for. Reading a block at a time keeps the per-sample
// work free of stream calls and lets the filter run as one tight loop.

#include <array>
#include <cstdint>
#include <span>

#include "audio/byte_stream.h"
#include "audio/wav_reader.h"

namespace quillon {

// First half of a symmetric 16-tap low-pass; the last entry is the centre pair.
using FilterHalf = std::array<double, 8>;

// The filter for an input rate, or nullptr when the rate needs none (8000 Hz or less).
const FilterHalf* FilterFor(std::uint32_t sampleRate);

class FilteredSamples {
 public:
  // Delivers up to count samples from source; the filter's delay line starts as zeros.
  FilteredSamples(ByteReader& source, const WavFormat& format, const FilterHalf* filter, std::int64_t count);

  // The next block of samples, in order; empty when the source ended (early or not).
  std::span<const double> NextBlock();

 private:
  static constexpr std::size_t kBlock = 2048;
  static constexpr std::size_t kHistory = 15;  // the delay line's older samples

  std::size_t ReadFrames(double* target, std::size_t wanted);

  ByteReader& source_;
  const WavFormat format_;
  const FilterHalf* filter_;
  std::int64_t left_;
  std::array<double, kHistory + kBlock> raw_{};  // zeros: the empty delay line
  std::array<double, kBlock> out_{};
};

}  // namespace quillon
