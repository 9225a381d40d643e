#include "audio/wav_to_device.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <string>

#include "audio/byte_stream.h"
#include "audio/ima_adpcm.h"
#include "audio/filtered_samples.h"
#include "audio/wav_reader.h"

namespace quillon {
namespace {

constexpr std::uint32_t kDeviceRate = 8000;
constexpr double kOutPeriod = 0.000125;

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

  // The first two samples are taken as they are; the filter sees only the samples after them.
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
  FilteredSamples samples(in, format, FilterFor(rate), remaining);
  std::span<const double> block;
  std::size_t blockPos = 0;

  // "100 - countdown" percent is due when remaining reaches (remaining at start / 100) * countdown.
  const std::int64_t percentStep = remaining / 100;
  std::int64_t countdown = 99;
  std::int64_t progressAt = percentStep * countdown;
  SayProgress(progress, "\r\nProgress: 0%%");

  ByteWriter out(target);
  CodePacker packer(out);
  ImaState state;
  auto emit = [&](double output) { packer.Add(ImaEncode(Truncate(output), state)); };

  enum class Step { kGoOn, kEnd, kShort };
  // Moves cur and next one input sample on; kEnd once the last sample has become next.
  auto advance = [&]() {
    if (remaining == 0) return Step::kEnd;
    --remaining;
    cur = next;
    if (blockPos == block.size()) {
      block = samples.NextBlock();
      blockPos = 0;
      if (block.empty()) return Step::kShort;
    }
    next = block[blockPos++];
    if (remaining == progressAt) {
      SayProgress(progress, "\rProgress: %lld%%", 100 - countdown);
      --countdown;
      progressAt = percentStep * countdown;
    }
    return Step::kGoOn;
  };

  Step step = Step::kGoOn;
  if (rate == kDeviceRate) {
    // One output per input: the two clocks move in step and never decide anything.
    do {
      emit(cur);
      step = advance();
    } while (step == Step::kGoOn);
  } else {
    const double inPeriod = 1.0 / static_cast<double>(rate);
    double tIn = inPeriod;
    double tOut = 0.0;
    while (step == Step::kGoOn) {
      // Every output due before the next input: e = (tIn - tOut) / inPeriod has the sign of the
      // difference, so divide only when it is needed.
      for (double gap = tIn - tOut; gap >= 0; gap = tIn - tOut) {
        const double e = gap / inPeriod;
        emit((1 - e) * next + e * cur);
        tOut += kOutPeriod;
      }
      tIn += inPeriod;
      step = advance();
    }
  }
  if (step == Step::kShort) return wvBadData;
  out.Flush();
  const std::int64_t seconds = frames / rate;
  SayProgress(progress, "\r\nTotal time: %lldm %llds\r\n", seconds / 60, seconds % 60);
  return wvOk;
}

}  // namespace quillon
