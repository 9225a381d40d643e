#include "audio/filtered_samples.h"

#include <algorithm>
#include <cstring>

namespace quillon {
namespace {

struct FilterRow {
  std::uint32_t maxRate;
  FilterHalf h;
};

constexpr std::array<FilterRow, 5> kFilters = {{
    {11025, {0.03743, 0.001333, -0.05217, 0.04382, 0.04156, -0.1206, 0.04723, 0.5014}},
    {16000, {-0.02302, 0.03246, 0.0493, -0.01875, -0.08873, -0.02425, 0.1882, 0.3848}},
    {22050, {0.03596, 0.0007104, -0.04809, -0.06759, -0.02285, 0.08543, 0.2146, 0.3019}},
    {32000, {-0.04286, -0.04813, -0.03088, 0.01023, 0.06919, 0.1337, 0.1886, 0.2201}},
    {UINT32_MAX, {-0.01766, -0.0003075, 0.02343, 0.05113, 0.07953, 0.105, 0.1243, 0.1346}},
}};

// x[0..15] oldest to newest: the sum over k = 0..7 of h[k] * (x[k] + x[15 - k]), in ascending k from
// 0.0. The order fixes the output bits; written out so that each term stays scalar and in order.
double Filter(const double* x, const FilterHalf& h) {
  double sum = 0.0;
  sum = sum + h[0] * (x[0] + x[15]);
  sum = sum + h[1] * (x[1] + x[14]);
  sum = sum + h[2] * (x[2] + x[13]);
  sum = sum + h[3] * (x[3] + x[12]);
  sum = sum + h[4] * (x[4] + x[11]);
  sum = sum + h[5] * (x[5] + x[10]);
  sum = sum + h[6] * (x[6] + x[9]);
  sum = sum + h[7] * (x[7] + x[8]);
  return sum;
}

// MixFrame over many frames; the usual layouts get loops of their own, free of per-frame format tests.
void MixFrames(const std::uint8_t* frames, std::size_t count, const WavFormat& format, double* target) {
  constexpr WavFormat kStereo16{1, 2, 0, 0, 4, 16};
  constexpr WavFormat kMono16{1, 1, 0, 0, 2, 16};
  const bool wide = format.bitsPerSample > 8;
  if (wide && format.channels == kStereo16.channels && format.blockAlign == kStereo16.blockAlign) {
    for (std::size_t i = 0; i < count; ++i) target[i] = MixFrame(frames + 4 * i, kStereo16);
  } else if (wide && format.channels == kMono16.channels && format.blockAlign == kMono16.blockAlign) {
    for (std::size_t i = 0; i < count; ++i) target[i] = MixFrame(frames + 2 * i, kMono16);
  } else {
    for (std::size_t i = 0; i < count; ++i) target[i] = MixFrame(frames + i * format.blockAlign, format);
  }
}

}  // namespace

const FilterHalf* FilterFor(std::uint32_t sampleRate) {
  if (sampleRate <= 8000) return nullptr;
  for (const FilterRow& row : kFilters) {
    if (sampleRate <= row.maxRate) return &row.h;
  }
  return nullptr;
}

FilteredSamples::FilteredSamples(ByteReader& source, const WavFormat& format, const FilterHalf* filter,
                                 std::int64_t count)
    : source_(source), format_(format), filter_(filter), left_(std::max<std::int64_t>(count, 0)) {}

std::size_t FilteredSamples::ReadFrames(double* target, std::size_t wanted) {
  const std::size_t frameSize = format_.blockAlign;
  std::size_t done = 0;
  while (done < wanted) {
    const std::span<const std::uint8_t> bytes = source_.Buffered();
    const std::size_t whole = std::min(wanted - done, bytes.size() / frameSize);
    MixFrames(bytes.data(), whole, format_, target + done);
    source_.Consume(whole * frameSize);
    done += whole;
    if (done == wanted) break;
    // A frame split between two buffer loads, or the end of the input.
    const WavSample sample = ReadWavSample(source_, format_);
    if (sample.result != wvOk) break;
    target[done++] = sample.value;
  }
  return done;
}

std::span<const double> FilteredSamples::NextBlock() {
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(left_, kBlock));
  if (wanted == 0) return {};
  double* fresh = raw_.data() + kHistory;
  const std::size_t got = ReadFrames(fresh, wanted);
  left_ = got == wanted ? left_ - static_cast<std::int64_t>(got) : 0;
  if (got == 0) return {};
  if (filter_ == nullptr) {
    std::copy(fresh, fresh + got, out_.begin());
  } else {
    for (std::size_t i = 0; i < got; ++i) out_[i] = Filter(raw_.data() + i, *filter_);
  }
  // The newest samples become the older part of the delay line for the next block.
  std::memmove(raw_.data(), fresh + got - kHistory, kHistory * sizeof(double));
  return {out_.data(), got};
}

}  // namespace quillon
