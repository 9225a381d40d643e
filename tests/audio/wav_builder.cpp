/*
 * Assembles RIFF/WAVE byte strings for the tests from a WavLayout. Little-endian writers build the
 * 16-byte format block, and each chunk is written as an id, a 32-bit length and its contents. The
 * RIFF length is filled in from the finished body. Declared lengths can disagree with the
 * contents, and the layout's extra byte strings are spliced in as given, so malformed files are as
 * easy to make as valid ones. TestSignal and Fnv1a supply integer-only inputs and short digests
 * for expected outputs.
 */
#include "wav_builder.h"

namespace quillon::test {

// Writes the low byte first; bits above 16 are dropped.
void AppendLe16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void AppendLe32(Bytes& out, std::uint32_t value) {
  AppendLe16(out, value & 0xFFFF);
  AppendLe16(out, value >> 16);
}

// The length is written as given, so it can disagree with the contents to make truncated or
// overlong chunks.
Bytes ChunkWithLength(const std::string& id, std::uint32_t length, const Bytes& contents) {
  Bytes out = id;
  AppendLe32(out, length);
  return out + contents;
}

Bytes Chunk(const std::string& id, const Bytes& contents) {
  return ChunkWithLength(id, static_cast<std::uint32_t>(contents.size()), contents);
}

Bytes BuildWav(const WavLayout& layout) {
  Bytes fmt;
  AppendLe16(fmt, layout.formatTag);
  AppendLe16(fmt, layout.channels);
  AppendLe32(fmt, layout.rate);
  // Byte rate is rate times block align, e.g. 22050 Hz with 4-byte frames gives 88200.
  AppendLe32(fmt, layout.rate * layout.blockAlign);
  AppendLe16(fmt, layout.blockAlign);
  AppendLe16(fmt, layout.bits);
  fmt += layout.fmtExtra;
  const std::uint32_t dataLength =
      layout.dataLength == UINT32_MAX ? static_cast<std::uint32_t>(layout.data.size()) : layout.dataLength;
  // Mono16(4) gives 4 + 24 + 16 body bytes; the fmt chunk ends at byte 36 of the file, and the
  // data length field sits at byte 40.
  Bytes body = "WAVE" + layout.beforeFmt + Chunk("fmt ", fmt) + layout.beforeData +
               ChunkWithLength("data", dataLength, layout.data) + layout.trailer;
  Bytes out = "RIFF";
  AppendLe32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

Bytes Pcm16(const std::vector<int>& interleaved) {
  Bytes out;
  // Negative values wrap to their two's-complement pattern, so -1000 is written as 0x18 0xFC.
  for (int value : interleaved) AppendLe16(out, static_cast<std::uint16_t>(value));
  return out;
}

std::vector<int> TestSignal(std::size_t values, std::uint32_t seed, int amplitude, int noise) {
  std::vector<int> out;
  out.reserve(values);
  std::uint32_t lcg = seed;
  const std::uint32_t step = 300 + seed % 2000;  // phase step per value, out of 65536
  for (std::size_t i = 0; i < values; ++i) {
    const std::int64_t phase = static_cast<std::int64_t>((i * step) % 65536);
    const std::int64_t triangle = phase < 32768 ? phase - 16384 : 49152 - phase;  // -16384..16383
    lcg = lcg * 1664525u + 1013904223u;
    // Jitter comes from the upper bits of the generator state and lies in -noise..noise, so the
    // result can exceed the amplitude by up to noise.
    const int jitter = noise == 0 ? 0 : static_cast<int>((lcg >> 16) % (2 * noise + 1)) - noise;
    out.push_back(static_cast<int>(triangle * amplitude / 16384) + jitter);
  }
  return out;
}

std::uint64_t Fnv1a(const Bytes& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    // Each byte is taken as unsigned, so the digest does not depend on whether char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace quillon::test
