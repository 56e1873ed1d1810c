// One layer of one note, rendered on its own: oscillator, pitch movement,
// filter and envelopes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recipe.h"

namespace rt::synth {

// Frames between updates of pitch, cutoff and level; values are ramped
// across each block, so nothing steps audibly.
constexpr int kControlBlock = 64;

// Where a voice is mixed in: `gain` times the voice is added from `offset`
// on; with `wrap`, what runs past the end comes back in at the start.
struct VoiceTarget {
    float* data;
    std::size_t size;
    std::size_t offset;
    bool wrap;
    float gain;
};

// The number of samples a layer sounds for, release included.
std::size_t voiceLength(const Layer& layer, double gate, int sampleRate);

// Renders `layer` for a note of frequency `hz` held for `gate` seconds and
// adds it into the target.
void renderVoice(const Layer& layer, double hz, double gate, std::uint64_t seed, int sampleRate,
                 const VoiceTarget& target);

}  // namespace rt::synth
