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

// `layer` for a note of frequency `hz` held for `gate` seconds, added into
// the target a control block at a time; the layer must outlive the voice.
// The samples do not depend on how the blocks are split between calls.
class Voice {
public:
    Voice(const Layer& layer, double hz, double gate, std::uint64_t seed, int sampleRate, const VoiceTarget& target);

    // Renders up to `maxBlocks` more control blocks; returns whether the voice is finished.
    bool render(std::size_t maxBlocks);
    bool done() const { return at_ >= total_; }

private:
    struct Controls {
        const Layer& layer;
        double hz;
        double gate;
        std::uint64_t seed;
        double levelAtGate;  // where the release starts

        double pitchSemitones(double t) const;
        bool pitchMoves() const;
        double frequency(double t) const;
        double level(double t) const;
        double cutoff(double t, double f) const;
        double fmIndexTurns(double t) const;
        double fmBlockRatio(double sampleRate) const;
    };
    bool renderBlock();

    const Layer& layer_;
    VoiceTarget target_;
    double sampleRate_;
    std::size_t total_;
    std::size_t at_ = 0;  // frames rendered so far
    Controls c_;
    Oscillator osc_;
    Oscillator modulator_;
    bool fm_;
    Filter filter_;
    double f0_, level0_, index0_, indexRatio_;
};

// Renders the whole voice at once.
void renderVoice(const Layer& layer, double hz, double gate, std::uint64_t seed, int sampleRate,
                 const VoiceTarget& target);

}  // namespace rt::synth
