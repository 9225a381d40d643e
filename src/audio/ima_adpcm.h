#pragma once
// 4-bit IMA ADPCM as the device stores it: one codec state running through the whole file.

#include <cstdint>

namespace quillon {

struct ImaState {
  int predicted = 0;  // kept within -32767..32767
  int index = 0;      // step index, kept within 0..88
};

// Encodes one 16-bit sample; returns the 4-bit code (0..15) and moves the state on.
std::uint8_t ImaEncode(int sample, ImaState& state);

// Decodes one 4-bit code (only the low four bits count); returns the sample and moves the state on.
int ImaDecode(std::uint8_t code, ImaState& state);

}  // namespace quillon
