#include "voice.h"

#include <algorithm>

#include "det_math.h"

namespace rt::synth {

namespace {

// Everything about the layer that changes over time, worked out at control rate.
struct Controls {
    const Layer& layer;
    double hz;
    double gate;
    std::uint64_t seed;
    double levelAtGate;  // where the release starts

    double pitchSemitones(double t) const {
        double s = layer.pitch.empty() ? 0.0 : layer.pitch.valueAt(t);
        if (layer.drift.rate > 0) s += layer.drift.depth * smoothRandom(seed ^ 0xD1F7, t * layer.drift.rate);
        if (layer.vibratoHz > 0) s += layer.vibratoDepth * detSinTurns(t * layer.vibratoHz);
        return s;
    }
    bool pitchMoves() const { return !layer.pitch.empty() || layer.drift.rate > 0 || layer.vibratoHz > 0; }
    double frequency(double t) const { return pitchMoves() ? hz * detExp2(pitchSemitones(t) / 12.0) : hz; }
    double level(double t) const {
        double v =
            (t < gate ? layer.amp.heldValueAt(t) : layer.amp.releasedValueAt(t - gate, levelAtGate)) * layer.level;
        if (!layer.gain.empty()) v *= layer.gain.valueAt(t);
        if (layer.flutter.rate > 0)
            v *= 1.0 + layer.flutter.depth * smoothRandom(seed ^ 0xF177, t * layer.flutter.rate);
        return v < 0 ? 0 : v;
    }
    double cutoff(double t, double f) const {
        const double c = layer.cutoff.empty() ? 1000.0 : layer.cutoff.valueAt(t);
        return layer.cutoffFollowsPitch ? c * f : c;
    }
    double fmIndexTurns(double t) const {
        const double decay = layer.fmDecay > 0 ? detExp(-t / layer.fmDecay) : 1.0;
        return layer.fmIndex * decay / (2 * kPi);
    }
    // The modulation index falls by the same ratio over every whole block.
    double fmBlockRatio(double sampleRate) const {
        return layer.fmDecay > 0 ? detExp(-kControlBlock / sampleRate / layer.fmDecay) : 1.0;
    }
};

// A whole block with a fixed count, which the compiler turns into vector code.
void mixBlock(float* __restrict dst, const float* __restrict block, float l0, float dl) {
    for (int i = 0; i < kControlBlock; ++i) dst[i] += block[i] * (l0 + dl * float(i));
}

void scaleBlock(float* __restrict mod, float i0, float di) {
    for (int i = 0; i < kControlBlock; ++i) mod[i] *= i0 + di * float(i);
}

}  // namespace

std::size_t voiceLength(const Layer& layer, double gate, int sampleRate) {
    return std::size_t(layer.amp.end(gate) * sampleRate) + 1;
}

void renderVoice(const Layer& layer, double hz, double gate, std::uint64_t seed, int sampleRate,
                 const VoiceTarget& target) {
    const double sr = sampleRate;
    const std::size_t total = voiceLength(layer, gate, sampleRate);
    if (target.size == 0) return;

    const double baseHz = (layer.fixedHz > 0 ? layer.fixedHz : hz * layer.ratio) * detExp2(layer.detuneCents / 1200.0);
    const Controls c{layer, baseHz, gate, seed, layer.amp.heldValueAt(gate)};
    const double startPhase = layer.randomPhase ? double(mixSeed(seed, 7) >> 11) / 9007199254740992.0 : 0.0;
    Oscillator osc(layer.wave, layer.pulseWidth, std::uint32_t(mixSeed(seed, 3)), startPhase);
    Oscillator modulator(Wave::Sine, 0.5, 0, 0.0);
    const bool fm = layer.wave == Wave::Sine && layer.fmIndex > 0 && layer.fmRatio > 0;
    Filter filter(layer.filter, sampleRate);

    // Phase steps are kept below half a cycle per sample: nothing above Nyquist.
    const auto step = [sr](double f) { return std::clamp(f / sr, 0.0, 0.45); };
    double f0 = c.frequency(0.0);
    double level0 = c.level(0.0);
    double index0 = fm ? c.fmIndexTurns(0.0) : 0.0;
    const double indexRatio = fm ? c.fmBlockRatio(sr) : 1.0;
    float mod[kControlBlock];
    float block[kControlBlock];

    for (std::size_t at = 0; at < total; at += kControlBlock) {
        const int n = int(std::min<std::size_t>(kControlBlock, total - at));
        const double t1 = double(at + std::size_t(n)) / sr;
        const double f1 = c.frequency(t1);
        const double level1 = c.level(t1);

        if (fm) {
            const double index1 = n == kControlBlock ? index0 * indexRatio : c.fmIndexTurns(t1);
            modulator.fill(mod, n, step(f0 * layer.fmRatio), step(f1 * layer.fmRatio));
            const float i0 = float(index0), di = float((index1 - index0) / n);
            if (n == kControlBlock)
                scaleBlock(mod, i0, di);
            else
                for (int i = 0; i < n; ++i) mod[i] *= i0 + di * float(i);
            osc.fillModulatedSine(block, mod, n, step(f0), step(f1));
            index0 = index1;
        } else {
            osc.fill(block, n, step(f0), step(f1));
        }
        if (layer.filter != FilterType::None) {
            const double tm = (double(at) + 0.5 * n) / sr;
            filter.setCutoff(c.cutoff(tm, 0.5 * (f0 + f1)), layer.q);
            filter.process(block, n);
        }
        // Level ramp and mix in one pass.
        const float l0 = float(level0) * target.gain, dl = float((level1 - level0) / n) * target.gain;
        std::size_t pos = target.offset + at;
        if (target.wrap)
            pos %= target.size;
        else if (pos >= target.size)
            break;
        if (n == kControlBlock && pos + std::size_t(n) <= target.size) {
            mixBlock(target.data + pos, block, l0, dl);
        } else {
            for (int i = 0; i < n; ++i, ++pos) {
                if (pos == target.size) {
                    if (!target.wrap) break;
                    pos = 0;
                }
                target.data[pos] += block[i] * (l0 + dl * float(i));
            }
        }

        f0 = f1;
        level0 = level1;
    }
}

}  // namespace rt::synth
