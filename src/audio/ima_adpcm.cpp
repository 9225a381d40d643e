/*
 * Decoding side of the IMA codec: it rebuilds the step-scaled difference from a code's three
 * magnitude bits and shares the state update with ImaEncode.
 */
#include "audio/ima_adpcm.h"

namespace quillon {

int ImaDecode(std::uint8_t code, ImaState& state) {
  code &= 0x0F;
  const int step = ima_detail::kStepTable[static_cast<std::size_t>(std::clamp(state.index, 0, 88))];
  int delta = step >> 3;
  if ((code & 4) != 0) delta += step;
  if ((code & 2) != 0) delta += step >> 1;
  if ((code & 1) != 0) delta += step >> 2;
  ima_detail::Advance(code, delta, state);
  return state.predicted;
}

}  // namespace quillon
