/*
 * Tests the WAV header parser and the per-frame sample reader on byte strings made by the WAV
 * builder. ParseWavHeader consumes the stream through a ByteReader up to the first sample. It
 * returns a result code, the format block and a frame count. ReadWavSample then reads one frame
 * from the same reader and folds its channels into one value. The case table also records which
 * result wins when several things are wrong at once, and ReadWavSample's cases show how each
 * sample width and channel count becomes a number.
 */
#include "audio/wav_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "wav_builder.h"

namespace quillon {
namespace {

using test::BuildWav;
using test::Bytes;
using test::Chunk;
using test::ChunkWithLength;
using test::WavLayout;

// Wraps the bytes in a stream so that each case parses from a fresh reader.
WavHeader Parse(const Bytes& bytes) {
  std::istringstream in(bytes);
  ByteReader reader(in);
  return ParseWavHeader(reader);
}

// Uses the builder's default layout of tag 1, mono, 8000 Hz, 16 bits and 2-byte frames, with
// zeroed data for the given number of frames, e.g. 4 frames give 8 bytes.
WavLayout Mono16(std::size_t frames) {
  WavLayout layout;
  layout.data = Bytes(frames * 2, '\0');
  return layout;
}

// Takes the layout by value and returns the changed copy, so captureless lambdas can adjust a
// field inline in the case table.
WavLayout With(WavLayout layout, void (*change)(WavLayout&)) {
  change(layout);
  return layout;
}

TEST(ParseWavHeader, ResultsInTheirOrder) {
  // Its format block is all zero, so its format tag is 0, and no data chunk follows it.
  const Bytes fmtOnly = "RIFF" + Bytes(4, '\0') + "WAVE" + Chunk("fmt ", Bytes(16, '\0'));
  struct Case {
    const char* name;
    Bytes bytes;
    int result;
    std::uint32_t frames;
  };
  // Where a case breaks two rules, its expected result shows which check comes first: format tag 3
  // with block align 3 gives wvNotPcm, not wvBadData. Counts come from the declared length in
  // whole frames, so 7 bytes give 3 frames and a declared 4000 bytes gives 2000, even though the
  // file holds less.
  const Case cases[] = {
      {"empty", "", wvNotWave, 0},
      {"eleven bytes", Bytes("RIFF\x10\0\0\0WAV", 11), wvNotWave, 0},
      {"not RIFF", "RIFX" + BuildWav(Mono16(4)).substr(4), wvNotWave, 0},
      {"not WAVE", BuildWav(Mono16(4)).replace(8, 4, "AVI "), wvNotWave, 0},
      {"no chunks", "RIFF" + Bytes(4, '\0') + "WAVE", wvBadData, 0},
      {"short chunk header", "RIFF" + Bytes(4, '\0') + Bytes("WAVEfmt \x10\0", 10), wvBadData, 0},
      {"short format block", "RIFF" + Bytes(4, '\0') + "WAVE" + ChunkWithLength("fmt ", 16, Bytes(15, '\0')), wvBadData,
       0},
      {"floating point", BuildWav(With(Mono16(4), [](WavLayout& l) { l.formatTag = 3; })), wvNotPcm, 0},
      {"format tag before block align",
       BuildWav(With(Mono16(4),
                     [](WavLayout& l) {
                       l.formatTag = 3;
                       l.blockAlign = 3;
                     })),
       wvNotPcm, 0},
      {"format tag before a missing data chunk", fmtOnly, wvNotPcm, 0},
      {"24-bit samples",
       BuildWav(With(Mono16(4),
                     [](WavLayout& l) {
                       l.bits = 24;
                       // Block align 3 fits 24-bit mono, so the rejection comes from the sample
                       // width alone.
                       l.blockAlign = 3;
                     })),
       wvBadData, 0},
      {"block align 8",
       BuildWav(With(Mono16(4),
                     [](WavLayout& l) {
                       l.channels = 2;
                       // Two 16-bit channels take 4 bytes, and the test expects 8 to be rejected
                       // just as 2 is.
                       l.blockAlign = 8;
                     })),
       wvBadData, 0},
      {"no data chunk", BuildWav(Mono16(4)).substr(0, 36), wvBadData, 0},
      {"empty data", BuildWav(Mono16(0)), wvBadData, 0},
      {"data shorter than a frame", BuildWav(With(Mono16(0), [](WavLayout& l) { l.data = "x"; })), wvBadData, 0},
      {"skipped chunk runs past the end",
       BuildWav(With(Mono16(4), [](WavLayout& l) { l.beforeFmt = ChunkWithLength("LIST", 0xFFFFFFF0u, "ab"); })),
       wvBadData, 0},
      {"sample rate 0", BuildWav(With(Mono16(4), [](WavLayout& l) { l.rate = 0; })), wvBadData, 0},
      {"16-bit sample in a 1-byte frame", BuildWav(With(Mono16(4), [](WavLayout& l) { l.blockAlign = 1; })), wvBadData,
       0},
      {"two 16-bit channels in a 2-byte frame", BuildWav(With(Mono16(4), [](WavLayout& l) { l.channels = 2; })),
       wvBadData, 0},
      {"plain", BuildWav(Mono16(4)), wvOk, 4},
      {"two 8-bit channels in a 2-byte frame",
       BuildWav(With(Mono16(4),
                     [](WavLayout& l) {
                       l.channels = 2;
                       // Two 8-bit channels fill the 2-byte frame exactly, so the 8 data bytes are
                       // 4 frames.
                       l.bits = 8;
                     })),
       wvOk, 4},
      {"odd chunk before fmt, no pad byte",
       BuildWav(With(Mono16(4), [](WavLayout& l) { l.beforeFmt = Chunk("LIST", "abc"); })), wvOk, 4},
      {"long fmt and a chunk before data",
       BuildWav(With(Mono16(4),
                     [](WavLayout& l) {
                       l.fmtExtra = Bytes(2, '\0');
                       // The two extra fmt bytes and the fact chunk must both be passed over
                       // before the data chunk is found.
                       l.beforeData = Chunk("fact", Bytes("\4\0\0\0", 4));
                     })),
       wvOk, 4},
      {"data length not a multiple of the frame",
       BuildWav(With(Mono16(0), [](WavLayout& l) { l.data = Bytes(7, '\0'); })), wvOk, 3},
      {"data length beyond the file", BuildWav(With(Mono16(2), [](WavLayout& l) { l.dataLength = 4000; })), wvOk, 2000},
  };
  for (const Case& c : cases) {
    const WavHeader header = Parse(c.bytes);
    EXPECT_EQ(header.result, c.result) << c.name;
    // Frame counts are compared only for accepted headers.
    if (c.result == wvOk) {
      EXPECT_EQ(header.frames, c.frames) << c.name;
    }
  }
}

TEST(ParseWavHeader, ReadsTheFormatBlockAndStopsAtTheSamples) {
  WavLayout layout;
  layout.channels = 2;
  layout.rate = 22050;
  layout.blockAlign = 4;
  // These four bytes come after the 16-byte format block and count in the fmt length, so the
  // parser must skip them to reach the data.
  layout.fmtExtra = Bytes("\2\0zz", 4);
  // This is one stereo frame, whose two channels sum to -1000.
  layout.data = test::Pcm16({1000, -2000});
  std::istringstream in(BuildWav(layout));
  ByteReader reader(in);
  const WavHeader header = ParseWavHeader(reader);
  ASSERT_EQ(header.result, wvOk);
  EXPECT_EQ(header.format.formatTag, 1);
  EXPECT_EQ(header.format.channels, 2);
  EXPECT_EQ(header.format.sampleRate, 22050u);
  EXPECT_EQ(header.format.byteRate, 88200u);
  EXPECT_EQ(header.format.blockAlign, 4);
  EXPECT_EQ(header.format.bitsPerSample, 16);
  EXPECT_EQ(header.frames, 1u);
  const WavSample sample = ReadWavSample(reader, header.format);
  EXPECT_EQ(sample.result, wvOk);
  EXPECT_EQ(sample.value, -1000.0);
  // The only frame has been consumed, so a second read runs out of bytes.
  EXPECT_EQ(ReadWavSample(reader, header.format).result, wvBadData);
}

TEST(ReadWavSample, MixesChannels) {
  struct Case {
    std::uint16_t channels, bits, blockAlign;
    Bytes frame;
    double value;
  };
  // 8-bit samples are unsigned around 0x80 and scaled by 256: 0x80 gives 0, 0x00 gives -32768 and
  // 0xFF gives 127 * 256 = 32512. Stereo 0xFF and 0x00 therefore sum to 32512 - 32768 = -256.
  const Case cases[] = {
      {1, 8, 1, "\x80", 0.0},
      {1, 8, 1, Bytes(1, '\0'), -32768.0},
      {1, 8, 1, "\xFF", 32512.0},
      {2, 8, 2, Bytes("\xFF\0", 2), -256.0},
      {2, 8, 4, Bytes("\x81\0\x82\0", 4), 256.0 + 512.0},  // second channel at block align / 2
      {3, 8, 4, Bytes("\x81\x90\x90\x90", 4), 256.0},      // more than two channels: the first alone
      {1, 16, 2, Bytes("\0\x80", 2), -32768.0},
      {2, 16, 4, test::Pcm16({20000, 20000}), 40000.0},  // summed, not averaged
      {2, 16, 4, test::Pcm16({-32768, -32768}), -65536.0},
      {1, 32, 4, Bytes("\x01\x02\x03\x04", 4), 0x0201},  // wider samples: their first 16 bits
      {1, 0, 1, "\x7F", -256.0},                         // "8 bits or less"
  };
  // Only the tag, channel count, width and block align are set, and each stream holds exactly one
  // frame.
  for (const Case& c : cases) {
    WavFormat format;
    format.formatTag = 1;
    format.channels = c.channels;
    format.bitsPerSample = c.bits;
    format.blockAlign = c.blockAlign;
    std::istringstream in(c.frame);
    ByteReader reader(in);
    const WavSample sample = ReadWavSample(reader, format);
    EXPECT_EQ(sample.result, wvOk) << c.channels << "x" << c.bits;
    EXPECT_EQ(sample.value, c.value) << c.channels << "x" << c.bits;
  }
}

}  // namespace
}  // namespace quillon
