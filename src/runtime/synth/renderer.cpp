#include "renderer.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"
#include "voice.h"

namespace rt::synth {

namespace {

struct Span {
    std::size_t start;  // first sample
    double gate;        // seconds
    double end;         // seconds after the start when the layer falls silent
};

// Buffer arithmetic in fixed-size runs, which the compiler turns into vector code.
constexpr std::size_t kRun = 64;

void addScaled(float* __restrict dst, const float* __restrict src, float gain, std::size_t n) {
    std::size_t i = 0;
    for (; i + kRun <= n; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k) dst[i + k] += gain * src[i + k];
    for (; i < n; ++i) dst[i] += gain * src[i];
}

void scale(float* buf, float gain, std::size_t n) {
    std::size_t i = 0;
    for (; i + kRun <= n; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k) buf[i + k] *= gain;
    for (; i < n; ++i) buf[i] *= gain;
}

float peakOf(const float* buf, std::size_t n) {
    float runPeak[kRun] = {};
    std::size_t i = 0;
    for (; i + kRun <= n; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k) runPeak[k] = std::max(runPeak[k], std::fabs(buf[i + k]));
    float peak = 0;
    for (float p : runPeak) peak = std::max(peak, p);
    for (; i < n; ++i) peak = std::max(peak, std::fabs(buf[i]));
    return peak;
}

double secondsPerBeat(const Recipe& r) { return 60.0 / (r.tempo > 0 ? r.tempo : 60.0); }

Span spanOf(const Recipe& r, const Note& note, const Layer& layer) {
    const double spb = secondsPerBeat(r);
    const double start = note.start * spb + layer.delay;
    const double gate = std::max(0.0, note.length * spb);  // held from the layer's own start
    return {std::size_t(std::max(0.0, start) * r.sampleRate + 0.5), gate, layer.amp.end(gate)};
}

// Runs a stateful effect over a buffer. For a loop it first runs over the
// last `settle` samples of the loop (going round again if the loop is
// shorter) and throws that away, so the state at the start is what the end of
// the loop leaves behind: the effect's tail carries across the seam.
template <typename Effect>
void runEffect(Effect& effect, std::vector<float>& buf, bool loop, std::size_t settle) {
    constexpr std::size_t kChunk = 1024;
    const std::size_t n = buf.size();
    if (n == 0) return;
    if (loop) {
        float scratch[kChunk];
        std::size_t pos = (n - settle % n) % n;
        for (std::size_t left = settle; left > 0;) {
            const std::size_t m = std::min({kChunk, left, n - pos});
            std::copy(buf.begin() + std::ptrdiff_t(pos), buf.begin() + std::ptrdiff_t(pos + m), scratch);
            effect.process(scratch, int(m));
            left -= m;
            pos = (pos + m) % n;
        }
    }
    for (std::size_t at = 0; at < n; at += kChunk) effect.process(buf.data() + at, int(std::min(kChunk, n - at)));
}

// Filters here have cutoffs of tens of hertz or more: half a second settles them.
std::size_t filterSettle(int sampleRate) { return std::size_t(sampleRate / 2); }

// Enough repeats for the echo to fall below -80 dB.
std::size_t echoSettle(const EchoSpec& e, int sampleRate) {
    const double repeats =
        e.feedback > 0.0 && e.feedback < 1.0 ? std::ceil(-13.2877123795494 / detLog2(e.feedback)) : 1.0;
    return std::size_t(std::min(repeats + 1.0, 200.0) * e.time * sampleRate);
}

// Renders one instrument's notes into `out`, each scaled by its velocity and
// `gain`, at the recipe's rate divided by `divisor` (1 or 2).
void renderNotes(const Recipe& r, int index, bool loop, float gain, int divisor, std::vector<float>& out) {
    const Instrument& inst = r.instruments[std::size_t(index)];
    for (std::size_t n = 0; n < r.notes.size(); ++n) {
        const Note& note = r.notes[n];
        if (note.instrument != index) continue;
        const double hz = noteHz(note.pitch);
        for (std::size_t l = 0; l < inst.layers.size(); ++l) {
            const Layer& layer = inst.layers[l];
            const Span span = spanOf(r, note, layer);
            // Every voice has its own seed, so changing one note leaves the
            // noise of all the others as it was.
            const std::uint64_t stream = layer.randomStream >= 0 ? 1000 + std::uint64_t(layer.randomStream) : l;
            const std::uint64_t seed = mixSeed(mixSeed(r.seed, n), stream);
            renderVoice(layer, hz, span.gate, seed, r.sampleRate / divisor,
                        VoiceTarget{out.data(), out.size(), span.start / std::size_t(divisor), loop,
                                    float(note.velocity) * gain});
        }
    }
}

// Doubles the sample rate of `half` into `full`: the even samples are the
// originals, the odd ones a four-point cubic between them. In a loop the
// neighbours wrap around; otherwise beyond the ends is silence.
void upsampleTwice(const std::vector<float>& half, std::vector<float>& full, bool loop) {
    const std::size_t m = half.size();
    if (m == 0) return;
    const auto at = [&](std::size_t k, int offset) {
        const std::ptrdiff_t i = std::ptrdiff_t(k) + offset;
        if (loop) return half[std::size_t((i + std::ptrdiff_t(m)) % std::ptrdiff_t(m))];
        return i >= 0 && std::size_t(i) < m ? half[std::size_t(i)] : 0.0f;
    };
    const auto between = [](float a, float b, float c, float d) { return (9.0f * (b + c) - (a + d)) * (1.0f / 16); };
    const std::size_t n = full.size();
    for (std::size_t k = 0; 2 * k < n; ++k) {
        const bool inside = k >= 1 && k + 2 < m;
        full[2 * k] = k < m ? half[k] : 0.0f;
        if (2 * k + 1 < n)
            full[2 * k + 1] = inside ? between(half[k - 1], half[k], half[k + 1], half[k + 2])
                                     : between(at(k, -1), at(k, 0), at(k, 1), at(k, 2));
    }
}

std::size_t lengthInSamples(const Recipe& r) {
    if (r.loopBeats > 0) return std::size_t(r.loopBeats * secondsPerBeat(r) * r.sampleRate + 0.5);
    double end = 0;
    for (const Note& note : r.notes) {
        if (note.instrument < 0 || std::size_t(note.instrument) >= r.instruments.size()) continue;
        for (const Layer& layer : r.instruments[std::size_t(note.instrument)].layers) {
            const Span span = spanOf(r, note, layer);
            end = std::max(end, double(span.start) / r.sampleRate + span.end);
        }
    }
    return std::size_t((end + r.tail) * r.sampleRate) + 1;
}

// A raised-cosine ramp from 0 to 1 over n samples, applied from `at` forwards
// (or, reversed, ending at `at`).
void fade(std::vector<float>& buf, std::size_t n, bool out) {
    n = std::min(n, buf.size());
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * detCosTurns(0.5 * double(i) / double(n - 1));
        buf[out ? buf.size() - 1 - i : i] *= float(g);
    }
}

// Drops the near-silent end of a one-shot; the fade-out then covers the
// last audible part, so even a sound cut off abruptly ends at zero.
void trimSilence(std::vector<float>& buf) {
    constexpr float kSilent = 3.0e-4f;  // about -70 dBFS
    std::size_t last = buf.size();
    while (last > 0 && std::fabs(buf[last - 1]) < kSilent) --last;
    buf.resize(last);
}

// Rotates a loop so it starts on an upward zero crossing within a few
// milliseconds of the downbeat, choosing the quietest one; the first and last
// samples then both sit next to zero and still meet smoothly.
void startOnZeroCrossing(std::vector<float>& buf, int sampleRate) {
    const std::size_t n = buf.size();
    if (n < 4) return;
    const std::size_t reach = std::min<std::size_t>(n / 2, std::size_t(sampleRate / 100));  // 10 ms
    std::size_t best = 0;
    float bestScore = std::fabs(buf[0]) + std::fabs(buf[n - 1]) + 1.0f;  // any crossing beats no crossing
    for (std::size_t d = 0; d <= reach; ++d) {
        for (std::size_t k : {d, (n - d) % n}) {
            const float before = buf[(k + n - 1) % n], at = buf[k];
            if (!(before < 0 && at >= 0)) continue;
            const float score = std::fabs(before) + std::fabs(at);
            if (score < bestScore) {
                bestScore = score;
                best = k;
            }
        }
    }
    std::rotate(buf.begin(), buf.begin() + std::ptrdiff_t(best), buf.end());
}

}  // namespace

std::vector<float> renderMix(const Recipe& r) {
    const bool loop = r.loopBeats > 0;
    const std::size_t length = lengthInSamples(r);
    std::vector<float> mix(length, 0.0f);
    std::vector<float> send;
    const bool echo = r.echo.level > 0;
    if (echo) send.assign(length, 0.0f);

    // An instrument with its own filter or an echo send is rendered on a bus
    // of its own; any other goes straight into the mix.
    std::vector<float> bus, half;
    for (std::size_t i = 0; i < r.instruments.size(); ++i) {
        const Instrument& inst = r.instruments[i];
        const float wet = echo ? float(inst.gain * inst.echoSend) : 0.0f;
        const bool halfRate = inst.halfRate && !(loop && length % 2);
        if (inst.busFilter == FilterType::None && wet == 0 && !halfRate) {
            renderNotes(r, int(i), loop, float(inst.gain), 1, mix);
            continue;
        }
        if (halfRate) {
            bus.resize(length);  // every sample is written by the upsampling
            half.assign((length + 1) / 2, 0.0f);
            renderNotes(r, int(i), loop, 1.0f, 2, half);
            upsampleTwice(half, bus, loop);
        } else {
            bus.assign(length, 0.0f);
            renderNotes(r, int(i), loop, 1.0f, 1, bus);
        }
        if (inst.busFilter != FilterType::None) {
            Filter f(inst.busFilter, r.sampleRate);
            f.setCutoff(inst.busCutoffHz, inst.busQ);
            runEffect(f, bus, loop, filterSettle(r.sampleRate));
        }
        addScaled(mix.data(), bus.data(), float(inst.gain), length);
        if (wet != 0) addScaled(send.data(), bus.data(), wet, length);
    }
    bus = {};
    half = {};

    if (echo) {
        Echo e(r.echo, r.sampleRate);
        runEffect(e, send, loop, echoSettle(r.echo, r.sampleRate));
        addScaled(mix.data(), send.data(), float(r.echo.level), length);
    }
    if (r.highPassHz > 0) {
        Filter f(FilterType::OnePoleHigh, r.sampleRate);
        f.setCutoff(r.highPassHz);
        runEffect(f, mix, loop, filterSettle(r.sampleRate));
    }
    if (r.lowPassHz > 0) {
        Filter f(FilterType::OnePoleLow, r.sampleRate);
        f.setCutoff(r.lowPassHz);
        runEffect(f, mix, loop, filterSettle(r.sampleRate));
    }

    const float peak = peakOf(mix.data(), mix.size());
    if (peak > 0) scale(mix.data(), float(dbToGain(r.peakDb) / peak), mix.size());

    if (loop) {
        startOnZeroCrossing(mix, r.sampleRate);
    } else {
        const std::size_t fadeOut = std::size_t(r.fadeOut * r.sampleRate);
        trimSilence(mix);
        fade(mix, std::size_t(r.fadeIn * r.sampleRate), false);
        fade(mix, fadeOut, true);
    }
    return mix;
}

std::vector<std::int16_t> toInt16(const std::vector<float>& mix) {
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Round half away from zero, clamped to the symmetric range.
        const float v = std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = std::int16_t(v + (v < 0 ? -0.5f : 0.5f));
    }
    return out;
}

PcmSound renderPcm(const Recipe& recipe) {
    PcmSound pcm;
    pcm.sampleRate = recipe.sampleRate;
    pcm.channels = 1;
    pcm.samples = toInt16(renderMix(recipe));
    return pcm;
}

}  // namespace rt::synth
