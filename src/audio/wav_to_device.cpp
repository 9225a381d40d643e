#include "audio/wav_to_device.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <istream>
#include <string>

#include "audio/byte_stream.h"
#include "audio/ima_adpcm.h"
#include "audio/wav_reader.h"

namespace quillon {
namespace {

constexpr std::uint32_t kDeviceRate = 8000;
constexpr double kOutPeriod = 0.000125;

// First half of a symmetric 16-tap low-pass; the last entry is the centre pair.
using FilterHalf = std::array<double, 8>;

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

const FilterHalf* FilterFor(std::uint32_t rate) {
  if (rate <= kDeviceRate) return nullptr;
  for (const FilterRow& row : kFilters) {
    if (rate <= row.maxRate) return &row.h;
  }
  return nullptr;
}

// The delay line of the anti-aliasing filter. Each sample is stored twice, 16 apart, so that the
// last 16 samples always lie side by side without moving them: window()[0] is the oldest.
class DelayLine {
 public:
  void Push(double sample) {
    pos_ = (pos_ + 1) & 15;
    ring_[pos_] = sample;
    ring_[pos_ + 16] = sample;
  }
  // Sum over k = 0..7 of h[k] * (x[k] + x[15 - k]), in ascending k from 0.0; the order fixes the bits.
  double Apply(const FilterHalf& h) const {
    const double* x = ring_.data() + pos_ + 1;
    double sum = 0.0;
    for (std::size_t k = 0; k < 8; ++k) sum = sum + h[k] * (x[k] + x[15 - k]);
    return sum;
  }

 private:
  std::array<double, 32> ring_{};
  std::size_t pos_ = 15;  // the newest sample; x[15]
};

// Packs codes two to a byte, the first in the high half; an unpaired last code is dropped.
class CodePacker {
 public:
  explicit CodePacker(ByteWriter& out) : out_(out) {}
  void Add(std::uint8_t code) {
    if (!half_) {
      high_ = static_cast<std::uint8_t>(code << 4);
      half_ = true;
    } else {
      out_.Put(static_cast<std::uint8_t>(high_ | code));
      half_ = false;
    }
  }

 private:
  ByteWriter& out_;
  std::uint8_t high_ = 0;
  bool half_ = false;
};

int Truncate(double output) {
  // Clamped first, so the conversion to int is always defined; the cast truncates toward zero.
  return static_cast<int>(std::clamp(output, -32768.0, 32767.0));
}

}  // namespace

int ConvertWavToDevice(std::istream& source, std::ostream& target, const ConversionProgress& progress) {
  ByteReader in(source);
  const WavHeader header = ParseWavHeader(in);
  if (header.result != wvOk) return header.result;
  const WavFormat& format = header.format;
  const std::uint32_t rate = format.sampleRate;
  const std::int64_t frames = header.frames;

  SayProgress(progress, "Sampling rate: %lld\r\n", rate);

  const FilterHalf* filter = FilterFor(rate);
  DelayLine delay;

  WavSample sample = ReadWavSample(in, format);
  if (sample.result != wvOk) return wvBadData;
  double cur = sample.value;
  double next = cur;
  std::int64_t remaining = frames - 1;
  if (frames > 1) {
    sample = ReadWavSample(in, format);
    if (sample.result != wvOk) return wvBadData;
    next = sample.value;
    remaining = frames - 2;
  }

  const double inPeriod = 1.0 / static_cast<double>(rate);
  double tIn = inPeriod;
  double tOut = 0.0;
  const std::int64_t total = remaining;
  std::int64_t countdown = 99;
  SayProgress(progress, "\r\nProgress: 0%%");

  ByteWriter out(target);
  CodePacker packer(out);
  ImaState state;
  for (;;) {
    bool emit = false;
    bool advance = false;
    double output = 0.0;
    if (rate == kDeviceRate) {
      output = cur;
      tIn += inPeriod;
      tOut += kOutPeriod;
      emit = advance = true;
    } else {
      const double e = (tIn - tOut) / inPeriod;
      if (e >= 0) {
        output = (1 - e) * next + e * cur;
        tOut += kOutPeriod;
        emit = true;
      } else {
        tIn += inPeriod;
        advance = true;
      }
    }
    if (emit) packer.Add(ImaEncode(Truncate(output), state));
    if (!advance) continue;
    if (remaining == 0) break;
    --remaining;
    cur = next;
    sample = ReadWavSample(in, format);
    if (sample.result != wvOk) return wvBadData;
    next = sample.value;
    if (filter != nullptr) {
      delay.Push(next);
      next = delay.Apply(*filter);
    }
    if ((total / 100) * countdown == remaining) {
      SayProgress(progress, "\rProgress: %lld%%", 100 - countdown);
      --countdown;
    }
  }
  out.Flush();
  const std::int64_t seconds = frames / rate;
  SayProgress(progress, "\r\nTotal time: %lldm %llds\r\n", seconds / 60, seconds % 60);
  return wvOk;
}

}  // namespace quillon
