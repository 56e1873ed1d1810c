/*
 * Adds one layer of one note into a target buffer, a control block at a time. Each block works out
 * frequency, level and modulation index at its end and ramps to them from the values the previous
 * block left, so blocks have to run in order. The signal goes from modulator to oscillator to
 * filter, and the level ramp is applied while mixing. Samples are added, never overwritten, which
 * lets voices overlap in one target.
 */
#include "voice.h"

#include <algorithm>

#include "det_math.h"

namespace rt::synth {

namespace {

// A whole block with a fixed count, which the compiler turns into vector code.
void mixBlock(float* __restrict dst, const float* __restrict block, float l0, float dl) {
    for (int i = 0; i < kControlBlock; ++i) dst[i] += block[i] * (l0 + dl * float(i));
}

void scaleBlock(float* __restrict mod, float i0, float di) {
    for (int i = 0; i < kControlBlock; ++i) mod[i] *= i0 + di * float(i);
}

// Detune applies to a fixed frequency too. A 440 Hz note with ratio 2 and 1200 cents of detune
// gives 1760 Hz.
double baseFrequency(const Layer& layer, double hz) {
    return (layer.fixedHz > 0 ? layer.fixedHz : hz * layer.ratio) * detExp2(layer.detuneCents / 1200.0);
}

}  // namespace

// --- what changes over time, worked out at control rate -----------------------------

double Voice::Controls::pitchSemitones(double t) const {
    double s = layer.pitch.empty() ? 0.0 : layer.pitch.valueAt(t);
    // The constant mixed into the seed differs from the one for flutter, so pitch and level don't
    // wander in step.
    if (layer.drift.rate > 0) s += layer.drift.depth * smoothRandom(seed ^ 0xD1F7, t * layer.drift.rate);
    if (layer.vibratoHz > 0) s += layer.vibratoDepth * detSinTurns(t * layer.vibratoHz);
    return s;
}

bool Voice::Controls::pitchMoves() const { return !layer.pitch.empty() || layer.drift.rate > 0 || layer.vibratoHz > 0; }

double Voice::Controls::frequency(double t) const { return pitchMoves() ? hz * detExp2(pitchSemitones(t) / 12.0) : hz; }

double Voice::Controls::level(double t) const {
    // The release starts from the level reached when the gate closed, so a note let go during its
    // attack doesn't jump.
    double v = (t < gate ? layer.amp.heldValueAt(t) : layer.amp.releasedValueAt(t - gate, levelAtGate)) * layer.level;
    if (!layer.gain.empty()) v *= layer.gain.valueAt(t);
    if (layer.flutter.rate > 0) v *= 1.0 + layer.flutter.depth * smoothRandom(seed ^ 0xF177, t * layer.flutter.rate);
    // A flutter depth above 1 or a negative gain curve could otherwise flip the signal's sign.
    return v < 0 ? 0 : v;
}

double Voice::Controls::cutoff(double t, double f) const {
    const double c = layer.cutoff.empty() ? 1000.0 : layer.cutoff.valueAt(t);
    return layer.cutoffFollowsPitch ? c * f : c;
}

double Voice::Controls::fmIndexTurns(double t) const {
    const double decay = layer.fmDecay > 0 ? detExp(-t / layer.fmDecay) : 1.0;
    // Radians become cycles, the unit the oscillator's phase offset takes: an index of 2 pi is one
    // whole cycle.
    return layer.fmIndex * decay / (2 * kPi);
}

// The modulation index falls by the same ratio over every whole block.
double Voice::Controls::fmBlockRatio(double sampleRate) const {
    return layer.fmDecay > 0 ? detExp(-kControlBlock / sampleRate / layer.fmDecay) : 1.0;
}

// --- the voice ------------------------------------------------------------------------

std::size_t voiceLength(const Layer& layer, double gate, int sampleRate) {
    // The extra sample covers the fraction cut off by the conversion and keeps the length above
    // zero.
    return std::size_t(layer.amp.end(gate) * sampleRate) + 1;
}

// An empty target gets a total of zero, so no block runs and the wrap never divides by zero. A
// random phase takes the top 53 bits of the mixed seed over 2 to the 53rd, which is at least 0 and
// below 1.
Voice::Voice(const Layer& layer, double hz, double gate, std::uint64_t seed, int sampleRate, const VoiceTarget& target)
    : layer_(layer),
      target_(target),
      sampleRate_(sampleRate),
      total_(target.size == 0 ? 0 : voiceLength(layer, gate, sampleRate)),
      c_{layer, baseFrequency(layer, hz), gate, seed, layer.amp.heldValueAt(gate)},
      osc_(layer.wave, layer.pulseWidth, std::uint32_t(mixSeed(seed, 3)),
           layer.randomPhase ? double(mixSeed(seed, 7) >> 11) / 9007199254740992.0 : 0.0),
      modulator_(Wave::Sine, 0.5, 0, 0.0),
      fm_(layer.wave == Wave::Sine && layer.fmIndex > 0 && layer.fmRatio > 0),
      filter_(layer.filter, sampleRate) {
    f0_ = c_.frequency(0.0);
    level0_ = c_.level(0.0);
    index0_ = fm_ ? c_.fmIndexTurns(0.0) : 0.0;
    indexRatio_ = fm_ ? c_.fmBlockRatio(sampleRate_) : 1.0;
}

bool Voice::render(std::size_t maxBlocks) {
    for (std::size_t b = 0; b < maxBlocks && !done(); ++b)
        if (!renderBlock()) at_ = total_;  // ran past the end of the target
    return done();
}

bool Voice::renderBlock() {
    const double sr = sampleRate_;
    // Phase steps are kept below half a cycle per sample: nothing above Nyquist.
    const auto step = [sr](double f) { return std::clamp(f / sr, 0.0, 0.45); };
    float mod[kControlBlock];
    float block[kControlBlock];

    const std::size_t at = at_;
    const int n = int(std::min<std::size_t>(kControlBlock, total_ - at));
    const double t1 = double(at + std::size_t(n)) / sr;
    const double f1 = c_.frequency(t1);
    const double level1 = c_.level(t1);

    if (fm_) {
        // The ratio holds for a full block only, so a shorter last block works out its index from
        // the time.
        const double index1 = n == kControlBlock ? index0_ * indexRatio_ : c_.fmIndexTurns(t1);
        modulator_.fill(mod, n, step(f0_ * layer_.fmRatio), step(f1 * layer_.fmRatio));
        const float i0 = float(index0_), di = float((index1 - index0_) / n);
        if (n == kControlBlock)
            scaleBlock(mod, i0, di);
        else
            for (int i = 0; i < n; ++i) mod[i] *= i0 + di * float(i);
        osc_.fillModulatedSine(block, mod, n, step(f0_), step(f1));
        index0_ = index1;
    } else {
        osc_.fill(block, n, step(f0_), step(f1));
    }
    if (layer_.filter != FilterType::None) {
        const double tm = (double(at) + 0.5 * n) / sr;
        // The cutoff is held for the block, so it is taken at the middle, with the mean of both
        // end frequencies.
        filter_.setCutoff(c_.cutoff(tm, 0.5 * (f0_ + f1)), layer_.q);
        filter_.process(block, n);
    }
    // Level ramp and mix in one pass.
    const float l0 = float(level0_) * target_.gain, dl = float((level1 - level0_) / n) * target_.gain;
    std::size_t pos = target_.offset + at;
    if (target_.wrap)
        pos %= target_.size;
    else if (pos >= target_.size)
        return false;
    // Full blocks that fit before the end of the target take the fast path; the loop below handles
    // short ones and those crossing the end.
    if (n == kControlBlock && pos + std::size_t(n) <= target_.size) {
        mixBlock(target_.data + pos, block, l0, dl);
    } else {
        for (int i = 0; i < n; ++i, ++pos) {
            // With a wrapping target of 1000 samples, a block starting at 990 writes ten samples
            // and goes on at 0.
            if (pos == target_.size) {
                if (!target_.wrap) break;
                pos = 0;
            }
            target_.data[pos] += block[i] * (l0 + dl * float(i));
        }
    }

    f0_ = f1;
    level0_ = level1;
    at_ += std::size_t(n);
    return true;
}

void renderVoice(const Layer& layer, double hz, double gate, std::uint64_t seed, int sampleRate,
                 const VoiceTarget& target) {
    Voice(layer, hz, gate, seed, sampleRate, target).render(SIZE_MAX);
}

}  // namespace rt::synth
