// Output digests of both converters over a fixed set of synthetic inputs: any change of an output
// byte shows up here.
//
// Regenerating (only after a deliberate change of the output, and with the reason in the commit):
//   QUILLON_GOLDEN_PRINT=1 build/tests/audio/audio_tests --gtest_filter='Golden*'
// prints the table to paste over kExpected below. QUILLON_GOLDEN_DUMP=<folder> also writes every input
// and output there, for checking against an independent implementation.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/device_to_wav.h"
#include "audio/wav_to_device.h"
#include "wav_builder.h"

namespace quillon {
namespace {

using test::Bytes;
using test::WavLayout;

// One converter input; deviceFile picks ConvertDeviceToWav, otherwise ConvertWavToDevice runs.
struct GoldenInput {
  std::string name;
  Bytes bytes;
  bool deviceFile = false;  // decoded with ConvertDeviceToWav instead
};

// 8-bit samples take the high byte of each 16-bit value plus 128, e.g. 0x1234 gives 0x92 and −256
// gives 127; blockAlign is channels × bits / 8.
WavLayout Layout(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::size_t frames, std::uint32_t seed,
                 int amplitude = 12000) {
  WavLayout layout;
  layout.rate = rate;
  layout.channels = channels;
  layout.bits = bits;
  layout.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  const std::vector<int> values = test::TestSignal(frames * channels, seed, amplitude, amplitude / 8);
  if (bits == 16) {
    layout.data = test::Pcm16(values);
  } else {
    for (int v : values) layout.data.push_back(static_cast<char>(((v >> 8) + 128) & 0xFF));
  }
  return layout;
}

std::vector<GoldenInput> Inputs() {
  std::vector<GoldenInput> inputs;
  // Inputs added here are WAV files, so deviceFile stays false.
  auto add = [&](std::string name, const WavLayout& layout) { inputs.push_back({name, test::BuildWav(layout)}); };
  // Every filter boundary and its neighbours, a tenth of a second each.
  for (std::uint32_t rate :
       {4000u, 7999u, 8000u, 8001u, 11025u, 11026u, 16000u, 16001u, 22050u, 22051u, 32000u, 32001u, 44100u, 48000u}) {
    // A tenth of a second per rate, with the rate as seed so each input differs.
    add("mono16_" + std::to_string(rate), Layout(rate, 1, 16, rate / 10, rate));
  }
  add("stereo16_44100_loud", Layout(44100, 2, 16, 4410, 1, 30000));
  add("stereo16_11025", Layout(11025, 2, 16, 1103, 2));
  add("stereo16_8000_loud", Layout(8000, 2, 16, 800, 3, 32000));
  add("mono8_22050", Layout(22050, 1, 8, 2205, 4, 32000));
  add("stereo8_8000", Layout(8000, 2, 8, 800, 5, 20000));
  add("stereo8_in_4_bytes_16000", [] {
    // blockAlign stays 4 from the 16-bit layout while the header says 8 bits, so each frame spans
    // four bytes.
    WavLayout l = Layout(16000, 2, 16, 1600, 6);  // read as 8-bit: low byte of each 16-bit value
    l.bits = 8;
    return l;
  }());
  // One to three frames per rate; the table expects outputs of zero or one byte for these.
  for (std::size_t frames : {1u, 2u, 3u}) {
    for (std::uint32_t rate : {8000u, 11025u, 44100u}) {
      add("frames" + std::to_string(frames) + "_" + std::to_string(rate), Layout(rate, 1, 16, frames, 7, 30000));
    }
  }
  {
    WavLayout l = Layout(16000, 1, 16, 1600, 8);
    // Unknown chunks before fmt, extra fmt bytes and a fact chunk before data, so the reader must
    // walk chunks by their sizes.
    l.beforeFmt = test::Chunk("LIST", "odd") + test::Chunk("JUNK", Bytes(28, 'j'));
    l.fmtExtra = Bytes(2, '\0');
    l.beforeData = test::Chunk("fact", Bytes("\x40\x06\0", 3));
    add("layout_odd_chunks_16000", l);
  }
  {
    WavLayout l = Layout(22050, 2, 16, 2205, 9);
    l.data += "x";  // half a frame over: integer division
    // A chunk after the data, which must not be read as samples.
    l.trailer = test::Chunk("LIST", "tail");
    add("layout_partial_frame_22050", l);
  }
  // A device file: every code value, then noise.
  Bytes device;
  // 256 bytes with every byte value, then 745 noise bytes, 1001 in all; the table expects 44 +
  // 1001 × 4 = 4048 bytes.
  for (int i = 0; i < 256; ++i) device.push_back(static_cast<char>(i));
  for (int v : test::TestSignal(745, 10, 16000, 16000)) device.push_back(static_cast<char>(v & 0xFF));
  inputs.push_back({"device_1001_bytes", device, true});
  return inputs;
}

// result, output size and digest that one input must produce, matched by name.
struct Expected {
  const char* name;
  int result;
  std::size_t size;
  std::uint64_t fnv;
};

// clang-format off
const std::vector<Expected> kExpected = {
    {"mono16_4000", 0, 399, 0x8282cea0077f6e0full},
    {"mono16_7999", 0, 399, 0x6caa5f8c1f2d5442ull},
    {"mono16_8000", 0, 399, 0xe64105016af3d221ull},
    {"mono16_8001", 0, 399, 0xcec4dbea55f4dac6ull},
    {"mono16_11025", 0, 399, 0x16cd1d6e8417bf0dull},
    {"mono16_11026", 0, 399, 0x9829499b40326116ull},
    {"mono16_16000", 0, 400, 0xa6e5353da17abe92ull},
    {"mono16_16001", 0, 400, 0xb8345a99bea363bcull},
    {"mono16_22050", 0, 400, 0xfeec6a382d34ff4bull},
    {"mono16_22051", 0, 400, 0x8d110fb13181db5eull},
    {"mono16_32000", 0, 400, 0x4b60884faeba90cfull},
    {"mono16_32001", 0, 400, 0x9561f3ce9439749dull},
    {"mono16_44100", 0, 400, 0x81005c82eabe2807ull},
    {"mono16_48000", 0, 400, 0x01fe4da48bfbd7beull},
    {"stereo16_44100_loud", 0, 400, 0xf0cd8db6dcd5b335ull},
    {"stereo16_11025", 0, 400, 0x2c42e9704fdd0870ull},
    {"stereo16_8000_loud", 0, 399, 0x0664173d970dad7dull},
    {"mono8_22050", 0, 400, 0x3305a8246a4ae5e4ull},
    {"stereo8_8000", 0, 399, 0xeb206705d64788b7ull},
    {"stereo8_in_4_bytes_16000", 0, 400, 0xa17f7d31bc5dfb9dull},
    {"frames1_8000", 0, 0, 0xcbf29ce484222325ull},
    {"frames1_11025", 0, 0, 0xcbf29ce484222325ull},
    {"frames1_44100", 0, 0, 0xcbf29ce484222325ull},
    {"frames2_8000", 0, 0, 0xcbf29ce484222325ull},
    {"frames2_11025", 0, 0, 0xcbf29ce484222325ull},
    {"frames2_44100", 0, 0, 0xcbf29ce484222325ull},
    {"frames3_8000", 0, 1, 0xaf63f24c860211eeull},
    {"frames3_11025", 0, 1, 0xaf63f24c860211eeull},
    {"frames3_44100", 0, 0, 0xcbf29ce484222325ull},
    {"layout_odd_chunks_16000", 0, 400, 0x4040b33e2ebc8edaull},
    {"layout_partial_frame_22050", 0, 400, 0x8bc3ece60f20499cull},
    {"device_1001_bytes", 0, 4048, 0xedb51d1248ba19c4ull},
};
// clang-format on

struct Output {
  // The converter's result code with everything it wrote, even when it failed.
  int result;
  Bytes bytes;
};

Output ConvertInput(const GoldenInput& input) {
  std::istringstream in(input.bytes);
  std::ostringstream out;
  const int result = input.deviceFile ? ConvertDeviceToWav(in, out) : ConvertWavToDevice(in, out);
  return {result, out.str()};
}

// Inputs and outputs get the extensions of their formats, so a device input is saved as .ktm and
// its output as .out.wav.
void Dump(const char* folder, const GoldenInput& input, const Output& output) {
  const std::string base = std::string(folder) + "/" + input.name;
  std::ofstream(base + (input.deviceFile ? ".ktm" : ".wav"), std::ios::binary) << input.bytes;
  std::ofstream(base + (input.deviceFile ? ".out.wav" : ".out.ktm"), std::ios::binary) << output.bytes;
}

TEST(Golden, OutputsMatchTheirDigests) {
  // In print mode each input's row is printed in the table's own format and no check runs; dump
  // mode writes files in addition to either mode.
  const bool print = std::getenv("QUILLON_GOLDEN_PRINT") != nullptr;
  const char* dump = std::getenv("QUILLON_GOLDEN_DUMP");
  std::map<std::string, Expected> expected;
  // Keyed by name; a repeated name in the table keeps only its last row.
  for (const Expected& e : kExpected) expected[e.name] = e;
  for (const GoldenInput& input : Inputs()) {
    const Output output = ConvertInput(input);
    // The rows with output size 0 share one digest, that of empty output.
    const std::uint64_t fnv = test::Fnv1a(output.bytes);
    if (dump != nullptr) Dump(dump, input, output);
    if (print) {
      std::printf("    {\"%s\", %d, %zu, 0x%016" PRIx64 "ull},\n", input.name.c_str(), output.result,
                  output.bytes.size(), fnv);
      continue;
    }
    const auto found = expected.find(input.name);
    // An input without a row stops the whole test here rather than reporting every later input.
    ASSERT_NE(found, expected.end()) << input.name << " has no expected digest";
    EXPECT_EQ(output.result, found->second.result) << input.name;
    EXPECT_EQ(output.bytes.size(), found->second.size) << input.name;
    EXPECT_EQ(fnv, found->second.fnv) << input.name;
  }
  if (!print) {
    // Only when checking: more table rows than inputs means a row whose input is gone; Inputs() is
    // built again for the count.
    EXPECT_EQ(expected.size(), Inputs().size()) << "a digest without its input";
  }
}

}  // namespace
}  // namespace quillon
