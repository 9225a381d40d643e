#pragma once
// WAV (PCM, any rate, 8 or 16 bit, mono or stereo) to the device's 8000 Hz mono 4-bit ADPCM.

#include <iosfwd>

#include "audio/conversion_progress.h"
#include "audio/wav_result.h"

namespace quillon {

// Streams source to target with constant memory. Returns wvOk or the WavResult that stopped it;
// on failure target holds a partial file that the caller must discard.
int ConvertWavToDevice(std::istream& source, std::ostream& target, const ConversionProgress& progress = {});

}  // namespace quillon
