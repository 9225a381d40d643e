/*
 * Decodes the device's ADPCM into a 16-bit mono 8000 Hz PCM WAV. The source size is measured by
 * seeking, then a 44-byte header is written from it. Each input byte yields two samples through
 * one shared ImaState, while a countdown reports each whole percent.
 */
#include "audio/device_to_wav.h"

#include <cstdint>
#include <istream>

#include "audio/byte_stream.h"
#include "audio/ima_adpcm.h"

namespace quillon {
namespace {

// Four output bytes per input byte, plus the 36 header bytes counted in the RIFF size, must fit 32 bits.
constexpr std::uint64_t kLargestSource = (UINT32_MAX - 36) / 4;

// Measures from the current position to the end and seeks back; this fails on an unseekable
// stream.
bool SourceSize(std::istream& source, std::uint64_t& size) {
  const std::istream::pos_type start = source.tellg();
  if (start == std::istream::pos_type(-1) || !source.seekg(0, std::ios::end)) return false;
  const std::istream::pos_type end = source.tellg();
  if (end == std::istream::pos_type(-1) || end < start || !source.seekg(start)) return false;
  size = static_cast<std::uint64_t>(end - start);
  return true;
}

void WriteHeader(ByteWriter& out, std::uint32_t dataSize) {
  out.PutText("RIFF");
  out.PutLe32(dataSize + 36);
  out.PutText("WAVEfmt ");
  out.PutLe32(16);
  out.PutLe16(1);      // PCM
  out.PutLe16(1);      // mono
  out.PutLe32(8000);   // samples per second
  out.PutLe32(16000);  // bytes per second
  out.PutLe16(2);      // block align
  out.PutLe16(16);     // bits per sample
  out.PutText("data");
  out.PutLe32(dataSize);
}

}  // namespace

int ConvertDeviceToWav(std::istream& source, std::ostream& target, const ConversionProgress& progress) {
  std::uint64_t size = 0;
  if (!SourceSize(source, size) || size > kLargestSource) return wvBadData;
  // Two samples per byte and two bytes per sample. For example, an 8000-byte source gives 16000
  // samples, 32000 data bytes, a RIFF size of 32036 and "0m 2s".
  const std::int64_t total = static_cast<std::int64_t>(2 * size);  // samples
  ByteWriter out(target);
  WriteHeader(out, static_cast<std::uint32_t>(2 * total));
  SayProgress(progress, "\r\nProgress: 0%%");

  ByteReader in(source);
  ImaState state;
  std::int64_t remaining = total;
  std::int64_t countdown = 99;
  std::uint8_t byte = 0;
  for (std::uint64_t i = 0; i < size; ++i) {
    if (!in.Read(&byte, 1)) return wvBadData;  // the source shrank while being read
    // The high nibble is decoded before the rest of the byte, so the sample order follows the
    // byte's nibble order.
    out.PutLe16(static_cast<std::uint16_t>(ImaDecode(static_cast<std::uint8_t>(byte >> 4), state)));
    out.PutLe16(static_cast<std::uint16_t>(ImaDecode(byte, state)));
    remaining -= 2;
    // Fires when remaining reaches a multiple of the step. For a total of 16000 the step is 160,
    // so 1% is reported when remaining reaches 15840.
    if ((total / 200) * 2 * countdown == remaining) {
      SayProgress(progress, "\rProgress: %lld%%", 100 - countdown);
      --countdown;
    }
  }
  out.Flush();
  const std::int64_t seconds = total / 8000;
  SayProgress(progress, "\r\nTotal time: %lldm %llds\r\n", seconds / 60, seconds % 60);
  return wvOk;
}

}  // namespace quillon
