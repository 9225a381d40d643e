#include "audio/wav_to_device.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "audio/ima_adpcm.h"
#include "wav_builder.h"

namespace quillon {
namespace {

using test::BuildWav;
using test::Bytes;
using test::WavLayout;

struct Converted {
  int result;
  Bytes ktm;
  std::string progress;
};

Converted Convert(const Bytes& wav) {
  std::istringstream in(wav);
  std::ostringstream out;
  Converted converted;
  converted.result = ConvertWavToDevice(in, out, [&](std::string_view text) { converted.progress += text; });
  converted.ktm = out.str();
  return converted;
}

WavLayout Mono16(std::uint32_t rate, const std::vector<int>& samples) {
  WavLayout layout;
  layout.rate = rate;
  layout.data = test::Pcm16(samples);
  return layout;
}

// What the device file must hold for these encoder inputs: codes paired high half first.
Bytes Packed(const std::vector<int>& encoderInputs) {
  ImaState state;
  Bytes out;
  for (std::size_t i = 0; i + 1 < encoderInputs.size(); i += 2) {
    const int high = ImaEncode(encoderInputs[i], state);
    const int low = ImaEncode(encoderInputs[i + 1], state);
    out.push_back(static_cast<char>(high << 4 | low));
  }
  return out;
}

TEST(ConvertWavToDevice, At8000HzEverySampleButTheLastIsEncoded) {
  const std::vector<int> signal = test::TestSignal(101, 3, 20000, 500);
  for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 101u}) {
    const std::vector<int> samples(signal.begin(), signal.begin() + static_cast<std::ptrdiff_t>(n));
    const Converted converted = Convert(BuildWav(Mono16(8000, samples)));
    ASSERT_EQ(converted.result, wvOk) << n;
    EXPECT_EQ(converted.ktm.size(), (n - 1) / 2) << n;
    EXPECT_EQ(converted.ktm, Packed(std::vector<int>(samples.begin(), samples.end() - 1))) << n;
  }
}

TEST(ConvertWavToDevice, StereoChannelsAreSummedThenClamped) {
  WavLayout layout = Mono16(8000, std::vector<int>(2 * 9, 20000));
  layout.channels = 2;
  layout.blockAlign = 4;
  const Converted loud = Convert(BuildWav(layout));
  ASSERT_EQ(loud.result, wvOk);
  EXPECT_EQ(loud.ktm, Packed(std::vector<int>(8, 32767)));

  layout.data = test::Pcm16(std::vector<int>(2 * 9, -20000));
  EXPECT_EQ(Convert(BuildWav(layout)).ktm, Packed(std::vector<int>(8, -32768)));
}

TEST(ConvertWavToDevice, EightBitSilenceAndFloor) {
  WavLayout layout;
  layout.bits = 8;
  layout.blockAlign = 1;
  layout.data = Bytes(5, '\x80') + Bytes(4, '\0');
  EXPECT_EQ(Convert(BuildWav(layout)).ktm, Packed({0, 0, 0, 0, 0, -32768, -32768, -32768}));
}

TEST(ConvertWavToDevice, InterpolatesWithTheWeightOnTheEarlierSampleFirst) {
  // 6000 Hz, samples 0 and 4001: output 0 at t = 0, then 0.25 of the way to the second sample
  // (0.75 * 4001 = 3000.75, truncated); the next output time is past the last sample.
  EXPECT_EQ(Convert(BuildWav(Mono16(6000, {0, 4001}))).ktm, Packed({0, 3000}));
  // Upsampling by two: each sample, then halfway to the next; the fifth code has no partner.
  const Converted up = Convert(BuildWav(Mono16(4000, {1000, 3001, 7002})));
  EXPECT_EQ(up.ktm, Packed({1000, 2000, 3001, 5001}));
}

TEST(ConvertWavToDevice, FilterStartsWithTheThirdSampleInAZeroDelayLine) {
  // 16000 Hz: the first two samples go through unfiltered; the third enters the delay line as x[15],
  // so the filtered value is h[0] * (x[0] + x[15]) = -0.02302 * 10000 = -230.2 -> -230.
  // Outputs: the first sample at t = 0, then the third one (filtered) at t = 1/8000.
  EXPECT_EQ(Convert(BuildWav(Mono16(16000, {5000, 123, 10000}))).ktm, Packed({5000, -230}));
  // 32000 Hz, a quarter of an output period per input: the fifth sample is due exactly at the second
  // output time, by then the third sample has moved to x[13] and meets h[2] = -0.03088: -308.8 -> -308.
  EXPECT_EQ(Convert(BuildWav(Mono16(32000, {5000, 1, 10000, 0, 0}))).ktm, Packed({5000, -308}));
}

TEST(ConvertWavToDevice, ProgressText) {
  const Converted small = Convert(BuildWav(Mono16(8000, {1, 2, 3})));
  EXPECT_EQ(small.progress, "Sampling rate: 8000\r\n\r\nProgress: 0%\rProgress: 1%\r\nTotal time: 0m 0s\r\n");

  const Converted counted = Convert(BuildWav(Mono16(8000, std::vector<int>(1002, 0))));
  std::string expected = "Sampling rate: 8000\r\n\r\nProgress: 0%";
  for (int percent = 1; percent <= 100; ++percent) expected += "\rProgress: " + std::to_string(percent) + "%";
  expected += "\r\nTotal time: 0m 0s\r\n";
  EXPECT_EQ(counted.progress, expected);

  WavLayout longer;
  longer.rate = 100;
  longer.data = Bytes(2 * 6130, '\0');  // 61.3 s
  const Converted minute = Convert(BuildWav(longer));
  EXPECT_EQ(minute.progress.substr(minute.progress.size() - 21), "\r\nTotal time: 1m 1s\r\n");
}

TEST(ConvertWavToDevice, ReportsHeaderAndTruncationFailures) {
  struct Case {
    const char* name;
    Bytes wav;
    int result;
  };
  WavLayout truncated = Mono16(22050, test::TestSignal(300, 1, 1000, 0));
  truncated.dataLength = 2 * 400;
  WavLayout oneFrameShort = Mono16(8000, {1, 2});
  oneFrameShort.dataLength = 6;
  const Case cases[] = {
      {"not a wave", "hello", wvNotWave},
      {"float", BuildWav([] {
         WavLayout l = Mono16(8000, {1, 2});
         l.formatTag = 3;
         return l;
       }()),
       wvNotPcm},
      {"frames missing in the middle", BuildWav(truncated), wvBadData},
      {"second frame missing", BuildWav(Mono16(8000, {1})).replace(40, 4, Bytes("\4\0\0\0", 4)), wvBadData},
      {"last frame missing", BuildWav(oneFrameShort), wvBadData},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(c.wav);
    EXPECT_EQ(converted.result, c.result) << c.name;
    if (c.result != wvBadData) {
      EXPECT_EQ(converted.progress, "") << c.name;
    }
  }
}

}  // namespace
}  // namespace quillon
