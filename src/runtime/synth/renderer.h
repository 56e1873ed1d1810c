// Turns a recipe into samples at once (render_job.h renders it in steps).
#pragma once

#include <vector>

#include "../platform.h"
#include "recipe.h"

namespace rt::synth {

// The finished mix as floats in [-1, 1]: scaled to the recipe's peak, faded
// (one-shots) or wrapped onto a zero crossing (loops).
std::vector<float> renderMix(const Recipe& recipe);

// The mix as 16-bit mono PCM at the recipe's sample rate.
PcmSound renderPcm(const Recipe& recipe);

// Rounds floats in [-1, 1] to 16-bit samples.
std::vector<std::int16_t> toInt16(const std::vector<float>& mix);

}  // namespace rt::synth
