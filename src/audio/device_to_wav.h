#pragma once
// The device's 8000 Hz mono 4-bit ADPCM to a 16-bit mono 8000 Hz PCM WAV.

#include <iosfwd>

#include "audio/conversion_progress.h"
#include "audio/wav_result.h"

namespace quillon {

// Decodes the whole of source (which must be seekable, to learn its size for the header).
// Returns wvOk, or wvBadData when the size is unknown or too large for a WAV header; then target
// holds nothing usable.
int ConvertDeviceToWav(std::istream& source, std::ostream& target, const ConversionProgress& progress = {});

}  // namespace quillon
