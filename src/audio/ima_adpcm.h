#pragma once
// 4-bit IMA ADPCM as the device stores it: one codec state running through the whole file.

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillon {

struct ImaState {
  int predicted = 0;  // kept within -32767..32767
  int index = 0;      // step index, kept within 0..88
};

namespace ima_detail {

inline constexpr std::array<int, 89> kStepTable = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

inline constexpr std::array<int, 16> kIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// The device never holds -32768 as a prediction: the range is symmetric.
inline constexpr int kPredictedMin = -32767;
inline constexpr int kPredictedMax = 32767;

inline void Advance(int code, int delta, ImaState& state) {
  const int predicted = (code & 8) != 0 ? state.predicted - delta : state.predicted + delta;
  state.predicted = std::clamp(predicted, kPredictedMin, kPredictedMax);
  state.index = std::clamp(state.index + kIndexTable[static_cast<std::size_t>(code)], 0, 88);
}

}  // namespace ima_detail

// Encodes one 16-bit sample; returns the 4-bit code (0..15) and moves the state on. Inline: it runs
// once per output sample, in integers only.
inline std::uint8_t ImaEncode(int sample, ImaState& state) {
  int step = ima_detail::kStepTable[static_cast<std::size_t>(std::clamp(state.index, 0, 88))];
  int diff = sample - state.predicted;
  int code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  int delta = step >> 3;
  if (diff >= step) {
    code |= 4;
    diff -= step;
    delta += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 2;
    diff -= step;
    delta += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 1;
    delta += step;
  }
  ima_detail::Advance(code, delta, state);
  return static_cast<std::uint8_t>(code);
}

// Decodes one 4-bit code (only the low four bits count); returns the sample and moves the state on.
int ImaDecode(std::uint8_t code, ImaState& state);

}  // namespace quillon
