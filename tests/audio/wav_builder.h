#pragma once
// Builds WAV files byte by byte, including malformed ones, and small helpers shared by the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

using Bytes = std::string;

void AppendLe16(Bytes& out, std::uint32_t value);
void AppendLe32(Bytes& out, std::uint32_t value);
Bytes Chunk(const std::string& id, const Bytes& contents);  // header plus contents, no pad byte
Bytes ChunkWithLength(const std::string& id, std::uint32_t length, const Bytes& contents);

struct WavLayout {
  std::uint16_t formatTag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::uint16_t blockAlign = 2;
  Bytes beforeFmt;   // whole chunks between "WAVE" and "fmt "
  Bytes fmtExtra;    // bytes after the 16-byte format block, counted in the fmt length
  Bytes beforeData;  // whole chunks between "fmt " and "data"
  Bytes data;
  std::uint32_t dataLength = UINT32_MAX;  // UINT32_MAX: data.size()
  Bytes trailer;                          // after the data chunk
};

Bytes BuildWav(const WavLayout& layout);

// Frames of 16-bit samples, one int per channel per frame.
Bytes Pcm16(const std::vector<int>& interleaved);

// A deterministic test signal in integers only (no libm: the bytes must not depend on the platform):
// a triangle wave plus noise from a linear congruential generator.
std::vector<int> TestSignal(std::size_t values, std::uint32_t seed, int amplitude, int noise);

// FNV-1a, 64 bit: a digest small enough to keep expected outputs in a table.
std::uint64_t Fnv1a(const Bytes& bytes);

}  // namespace quillon::test
