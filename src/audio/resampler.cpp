#include "audio/resampler.h"

#include <algorithm>

namespace quillon {
namespace {

constexpr std::uint32_t kDeviceRate = 8000;
constexpr double kOutPeriod = 0.000125;

int Truncate(double output) {
  // Clamped first, so the conversion to int is always defined; the cast truncates toward zero.
  return static_cast<int>(std::clamp(output, -32768.0, 32767.0));
}

}  // namespace

Resampler::Resampler(std::uint32_t sampleRate, double first, double second)
    : sameRate_(sampleRate == kDeviceRate),
      inPeriod_(1.0 / static_cast<double>(sampleRate)),
      tIn_(inPeriod_),
      cur_(first),
      next_(second) {}

std::size_t Resampler::Run(std::span<const double> input) {
  return sameRate_ ? RunLoop<true>(input) : RunLoop<false>(input);
}

template <bool kSameRate>
std::size_t Resampler::RunLoop(std::span<const double> input) {
  const double inPeriod = inPeriod_;
  double tIn = tIn_;
  double tOut = tOut_;
  double cur = cur_;
  double next = next_;
  ImaState ima = ima_;
  std::uint8_t* const packed = packed_.data();
  std::size_t count = packedCount_;
  std::uint8_t high = high_;
  bool half = half_;
  bool started = started_;
  std::size_t used = 0;
  bool full = false;

  // Returns false when the packed codes need draining before the next one.
  auto emit = [&](double output) {
    const std::uint8_t code = ImaEncode(Truncate(output), ima);
    if (!half) {
      high = static_cast<std::uint8_t>(code << 4);
    } else {
      packed[count++] = static_cast<std::uint8_t>(high | code);
    }
    half = !half;
    return count < kPackedCapacity;
  };

  for (;;) {
    if constexpr (kSameRate) {
      // One output per input: the clocks move in step and decide nothing.
      if (!started) {
        started = true;
        full = !emit(cur);
        if (full) break;
      }
      if (used == input.size()) break;
      cur = next;
      next = input[used++];
      full = !emit(cur);
      if (full) break;
    } else {
      // Every output due before the next input. e = (tIn - tOut) / inPeriod has the sign of the
      // difference, so the division waits until an output is due.
      for (double gap = tIn - tOut; gap >= 0 && !full; gap = tIn - tOut) {
        const double e = gap / inPeriod;
        full = !emit((1 - e) * next + e * cur);
        tOut += kOutPeriod;
      }
      if (full || used == input.size()) break;
      tIn += inPeriod;
      cur = next;
      next = input[used++];
    }
  }

  tIn_ = tIn;
  tOut_ = tOut;
  cur_ = cur;
  next_ = next;
  ima_ = ima;
  packedCount_ = count;
  high_ = high;
  half_ = half;
  started_ = started;
  hungry_ = !full;
  return used;
}

}  // namespace quillon
