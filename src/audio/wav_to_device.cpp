#include "audio/wav_to_device.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <string>

#include "audio/byte_stream.h"
#include "audio/filtered_samples.h"
#include "audio/resampler.h"
#include "audio/wav_reader.h"

namespace quillon {

int ConvertWavToDevice(std::istream& source, std::ostream& target, const ConversionProgress& progress) {
  ByteReader in(source);
  const WavHeader header = ParseWavHeader(in);
  if (header.result != wvOk) return header.result;
  const WavFormat& format = header.format;
  const std::uint32_t rate = format.sampleRate;
  const std::int64_t frames = header.frames;

  SayProgress(progress, "Sampling rate: %lld\r\n", rate);

  // The first two samples are taken as they are; the filter sees only the samples after them.
  const WavSample first = ReadWavSample(in, format);
  if (first.result != wvOk) return wvBadData;
  const WavSample second = frames > 1 ? ReadWavSample(in, format) : first;
  if (second.result != wvOk) return wvBadData;
  std::int64_t remaining = frames > 1 ? frames - 2 : 0;

  FilteredSamples samples(in, format, FilterFor(rate), remaining);
  Resampler resampler(rate, first.value, second.value);
  ByteWriter out(target);

  // "100 - countdown" percent is due when remaining reaches (remaining at start / 100) * countdown.
  const std::int64_t percentStep = remaining / 100;
  std::int64_t countdown = 99;
  std::int64_t progressAt = percentStep * countdown;
  SayProgress(progress, "\r\nProgress: 0%%");

  std::span<const double> block;
  for (;;) {
    if (block.empty() && remaining > 0) {
      block = samples.NextBlock();
      if (block.empty()) return wvBadData;  // the data ends before its last frame
    }
    // Each run stops at the next progress point (always ahead while samples remain).
    const std::size_t want =
        remaining > 0 ? static_cast<std::size_t>(std::min<std::int64_t>(block.size(), remaining - progressAt)) : 0;
    const std::size_t used = resampler.Run(block.first(want));
    block = block.subspan(used);
    remaining -= static_cast<std::int64_t>(used);
    for (std::uint8_t byte : resampler.Packed()) out.Put(byte);
    resampler.Drain();
    if (used > 0 && remaining == progressAt) {
      SayProgress(progress, "\rProgress: %lld%%", 100 - countdown);
      --countdown;
      progressAt = percentStep * countdown;
    }
    // The last sample never becomes the current one: the conversion ends when it would.
    if (remaining == 0 && resampler.Hungry()) break;
  }
  out.Flush();
  const std::int64_t seconds = frames / rate;
  SayProgress(progress, "\r\nTotal time: %lldm %llds\r\n", seconds / 60, seconds % 60);
  return wvOk;
}

}  // namespace quillon
