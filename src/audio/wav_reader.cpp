#include "audio/wav_reader.h"

#include <array>
#include <cstring>

namespace quillon {
namespace {

std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool HasId(const std::uint8_t* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

// Skips whole chunks until one with the wanted id; leaves the source at its contents.
bool WalkToChunk(ByteReader& source, const char* id, std::uint32_t& length) {
  std::array<std::uint8_t, 8> header{};
  for (;;) {
    if (!source.Read(header.data(), header.size())) return false;
    length = Le32(header.data() + 4);
    if (HasId(header.data(), id)) return true;
    source.Skip(length);  // used as it stands: no pad byte after an odd length
  }
}

}  // namespace

WavHeader ParseWavHeader(ByteReader& source) {
  WavHeader header;
  std::array<std::uint8_t, 16> bytes{};
  if (!source.Read(bytes.data(), 12) || !HasId(bytes.data(), "RIFF") || !HasId(bytes.data() + 8, "WAVE")) {
    header.result = wvNotWave;
    return header;
  }
  header.result = wvBadData;
  std::uint32_t length = 0;
  if (!WalkToChunk(source, "fmt ", length)) return header;
  if (!source.Read(bytes.data(), bytes.size())) return header;
  WavFormat& format = header.format;
  format.formatTag = Le16(bytes.data());
  format.channels = Le16(bytes.data() + 2);
  format.sampleRate = Le32(bytes.data() + 4);
  format.byteRate = Le32(bytes.data() + 8);
  format.blockAlign = Le16(bytes.data() + 12);
  format.bitsPerSample = Le16(bytes.data() + 14);
  if (format.formatTag != 1) {
    header.result = wvNotPcm;
    return header;
  }
  if (format.blockAlign != 1 && format.blockAlign != 2 && format.blockAlign != 4) return header;
  // Neither a rate of zero nor samples wider than their frame can be converted.
  if (format.sampleRate == 0 || !wav_detail::FrameHoldsSamples(format)) return header;
  if (length > bytes.size()) source.Skip(length - bytes.size());
  if (!WalkToChunk(source, "data", length)) return header;
  header.frames = length / format.blockAlign;
  if (header.frames == 0) return header;
  header.result = wvOk;
  return header;
}

}  // namespace quillon
