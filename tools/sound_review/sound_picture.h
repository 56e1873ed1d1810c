// A picture of a sound for review: its waveform above (with lines at full
// scale and at -1 dBFS) and its spectrogram below (log frequency, 40 Hz at
// the bottom to the Nyquist frequency at the top).
#pragma once

#include "png_file.h"
#include "runtime/platform.h"

namespace sound_review {

RgbImage drawSound(const rt::PcmSound& pcm, int width = 900);

}  // namespace sound_review
