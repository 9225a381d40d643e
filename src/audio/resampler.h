#pragma once
// The time-stepping core of the WAV to device conversion: two clocks (input and output periods), a
// linear interpolation between the two newest input samples, and the encoder. Run() works on whole
// blocks of input with every piece of its state in local variables: a call inside the per-sample loop
// would force the clocks out of registers, and the loop is what the conversion's speed depends on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/ima_adpcm.h"

namespace quillon {

class Resampler {
 public:
  // first and second: the first two input samples (the second equals the first for a one-frame file).
  Resampler(std::uint32_t sampleRate, double first, double second);

  // Moves the clocks on through input, emitting codes, until every sample of input has been used and
  // the next output needs another one, or until the packed codes need draining. Returns how many
  // samples of input were used; call again with the rest.
  std::size_t Run(std::span<const double> input);

  // True when the last Run() stopped for want of input (rather than to have its codes drained).
  bool Hungry() const { return hungry_; }

  // The packed codes so far (two per byte, the first in the high half); Drain() forgets them.
  std::span<const std::uint8_t> Packed() const { return {packed_.data(), packedCount_}; }
  void Drain() { packedCount_ = 0; }

 private:
  static constexpr std::size_t kPackedCapacity = 4096;

  template <bool kSameRate>
  std::size_t RunLoop(std::span<const double> input);

  bool sameRate_;
  double inPeriod_;
  double tIn_;
  double tOut_ = 0.0;
  double cur_;
  double next_;
  bool started_ = false;  // at the same rate: the first sample went out
  ImaState ima_;
  std::array<std::uint8_t, kPackedCapacity> packed_{};
  std::size_t packedCount_ = 0;
  std::uint8_t high_ = 0;  // the first code of an unfinished pair, already shifted
  bool half_ = false;
  bool hungry_ = false;
};

}  // namespace quillon
