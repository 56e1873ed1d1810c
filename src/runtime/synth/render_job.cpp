#include "render_job.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "buffer_ops.h"
#include "det_math.h"
#include "runtime/function.h"
#include "voice.h"

namespace rt::synth {

namespace {

// What one sample of each kind of work costs, in units (see largestPiece).
struct Costs {
    std::size_t buffer = 1;    // zero, add, scale, peak, scan
    std::size_t zero = 4;      // zeroing new memory
    std::size_t convert = 5;   // to 16-bit samples, into new memory (slow in WebAssembly)
    std::size_t upsample = 1;  // per output sample
    std::size_t filter = 4;    // per sample of a bus or master filter
    std::size_t echo = 5;
    std::size_t fade = 8;
    std::size_t voice = 5;  // per sample of one voice, plus:
    std::size_t voiceFilter = 9;
    std::size_t voiceFm = 1;
};
constexpr Costs kCost;

// Pieces: buffer work in slices, effects in chunks, voices in control blocks.
constexpr std::size_t kSlice = 4096;
constexpr std::size_t kChunk = 1024;
constexpr std::size_t kFadeSlice = 1024;

std::size_t voiceCost(const Layer& layer) {
    const bool fm = layer.wave == Wave::Sine && layer.fmIndex > 0 && layer.fmRatio > 0;
    return kControlBlock *
           (kCost.voice + (layer.filter != FilterType::None ? kCost.voiceFilter : 0) + (fm ? kCost.voiceFm : 0));
}

// The spending of one step.
struct Budget {
    std::size_t left;
    std::size_t spent = 0;
    // Takes the cost of the next piece if it fits.
    bool take(std::size_t cost) {
        if (cost > left) return false;
        left -= cost;
        spent += cost;
        return true;
    }
};

// A stage of the render: does pieces while the budget lasts; true when finished.
using Stage = rt::Function<bool(Budget&)>;

// Runs `piece(from, to)` over [0, size()) in slices of `slice`, at `cost` a sample.
template <typename Size, typename Piece>
Stage sliced(Size size, std::size_t slice, std::size_t cost, Piece piece) {
    return [size, slice, cost, piece, at = std::size_t(0)](Budget& b) mutable {
        const std::size_t n = size();
        while (at < n) {
            const std::size_t m = std::min(slice, n - at);
            if (!b.take(m * cost)) return false;
            piece(at, at + m);
            at += m;
        }
        return true;
    };
}

// One piece of fixed cost.
template <typename Piece>
Stage once(std::size_t cost, Piece piece) {
    return [cost, piece](Budget& b) {
        if (!b.take(cost)) return false;
        piece();
        return true;
    };
}

// Sets buf to n zeros, a slice at a time, keeping its memory when it has
// enough; new memory costs more, as the system hands it over a page at a time.
Stage zeroed(std::vector<float>& buf, std::size_t n) {
    return [&buf, n, cost = std::size_t(0)](Budget& b) mutable {
        if (!cost) {
            cost = buf.capacity() >= n ? kCost.buffer : kCost.zero;
            buf.clear();
            buf.reserve(n);
        }
        while (buf.size() < n) {
            const std::size_t m = std::min(kSlice, n - buf.size());
            if (!b.take(m * cost)) return false;
            buf.resize(buf.size() + m);
        }
        return true;
    };
}

// Runs a stateful effect over a buffer. For a loop it first runs over the
// last `settle` samples of the loop (going round again if the loop is
// shorter) and throws that away, so the state at the start is what the end of
// the loop leaves behind: the effect's tail carries across the seam.
template <typename Effect>
Stage effect(std::vector<float>& buf, bool loop, std::size_t settle, Effect fx, std::size_t cost) {
    return [&buf, loop, settle, fx, cost, started = false, pos = std::size_t(0), left = std::size_t(0),
            at = std::size_t(0)](Budget& b) mutable {
        const std::size_t n = buf.size();
        if (n == 0) return true;
        if (!started) {
            started = true;
            left = loop ? settle : 0;
            pos = (n - settle % n) % n;
        }
        while (left > 0) {
            const std::size_t m = std::min({kChunk, left, n - pos});
            if (!b.take(m * cost)) return false;
            float scratch[kChunk];
            std::copy(buf.begin() + std::ptrdiff_t(pos), buf.begin() + std::ptrdiff_t(pos + m), scratch);
            fx.process(scratch, int(m));
            left -= m;
            pos = (pos + m) % n;
        }
        while (at < n) {
            const std::size_t m = std::min(kChunk, n - at);
            if (!b.take(m * cost)) return false;
            fx.process(buf.data() + at, int(m));
            at += m;
        }
        return true;
    };
}

// Filters here have cutoffs of tens of hertz or more: half a second settles them.
std::size_t filterSettle(int sampleRate) { return std::size_t(sampleRate / 2); }

// Enough repeats for the echo to fall below -80 dB.
std::size_t echoSettle(const EchoSpec& e, int sampleRate) {
    const double repeats =
        e.feedback > 0.0 && e.feedback < 1.0 ? std::ceil(-13.2877123795494 / detLog2(e.feedback)) : 1.0;
    return std::size_t(std::min(repeats + 1.0, 200.0) * e.time * sampleRate);
}

double secondsPerBeat(const Recipe& r) { return 60.0 / (r.tempo > 0 ? r.tempo : 60.0); }

struct Span {
    std::size_t start;  // first sample
    double gate;        // seconds
    double end;         // seconds after the start when the layer falls silent
};

Span spanOf(const Recipe& r, const Note& note, const Layer& layer) {
    const double spb = secondsPerBeat(r);
    const double start = note.start * spb + layer.delay;
    const double gate = std::max(0.0, note.length * spb);  // held from the layer's own start
    return {std::size_t(std::max(0.0, start) * r.sampleRate + 0.5), gate, layer.amp.end(gate)};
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

}  // namespace

struct RenderJob::Impl {
    Recipe r;
    Output output;
    bool loop;
    std::size_t length;
    std::vector<float> mix, send, bus, half;
    float peak = 0;
    std::size_t rotation = 0;  // a loop starts this far into the mix
    std::vector<float> rotated;
    PcmSound pcm;

    std::vector<Stage> stages;
    std::size_t next = 0;
    std::size_t lastCost = 0, spent = 0;

    Impl(const Recipe& recipe, Output out)
        : r(recipe), output(out), loop(recipe.loopBeats > 0), length(lengthInSamples(recipe)) {
        plan();
    }

    // Renders one instrument's notes into `out`, each scaled by its velocity
    // and `gain`, at the recipe's rate divided by `divisor` (1 or 2).
    Stage notes(int index, float gain, int divisor, std::vector<float>& out) {
        return [this, index, gain, divisor, &out, n = std::size_t(0), l = std::size_t(0),
                voice = std::optional<Voice>()](Budget& b) mutable {
            const Instrument& inst = r.instruments[std::size_t(index)];
            while (n < r.notes.size()) {
                const Note& note = r.notes[n];
                if (note.instrument != index || l >= inst.layers.size()) {
                    ++n;
                    l = 0;
                    continue;
                }
                const Layer& layer = inst.layers[l];
                if (!voice) {
                    const Span span = spanOf(r, note, layer);
                    // Every voice has its own seed, so changing one note leaves the
                    // noise of all the others as it was.
                    const std::uint64_t stream = layer.randomStream >= 0 ? 1000 + std::uint64_t(layer.randomStream) : l;
                    const std::uint64_t seed = mixSeed(mixSeed(r.seed, n), stream);
                    voice.emplace(layer, noteHz(note.pitch), span.gate, seed, r.sampleRate / divisor,
                                  VoiceTarget{out.data(), out.size(), span.start / std::size_t(divisor), loop,
                                              float(note.velocity) * gain});
                }
                const std::size_t cost = voiceCost(layer);
                while (!voice->done()) {
                    if (!b.take(cost)) return false;
                    voice->render(1);
                }
                voice.reset();
                ++l;
            }
            return true;
        };
    }

    Stage addInto(std::vector<float>& dst, const std::vector<float>& src, float gain) {
        return sliced([this] { return length; }, kSlice, kCost.buffer,
                      [&dst, &src, gain](std::size_t a, std::size_t z) {
                          addScaled(dst.data() + a, src.data() + a, gain, z - a);
                      });
    }

    Stage masterFilter(FilterType type, double hz) {
        Filter f(type, r.sampleRate);
        f.setCutoff(hz);
        return effect(mix, loop, filterSettle(r.sampleRate), f, kCost.filter);
    }

    // The stages in the order the mix is made.
    void plan() {
        const bool echo = r.echo.level > 0;
        stages.push_back(zeroed(mix, length));
        if (echo) stages.push_back(zeroed(send, length));

        // An instrument with its own filter or an echo send is rendered on a bus
        // of its own; any other goes straight into the mix.
        for (std::size_t i = 0; i < r.instruments.size(); ++i) {
            const Instrument& inst = r.instruments[i];
            const float wet = echo ? float(inst.gain * inst.echoSend) : 0.0f;
            const bool halfRate = inst.halfRate && !(loop && length % 2);
            if (inst.busFilter == FilterType::None && wet == 0 && !halfRate) {
                stages.push_back(notes(int(i), float(inst.gain), 1, mix));
                continue;
            }
            stages.push_back(zeroed(bus, length));
            if (halfRate) {
                const std::size_t halfLength = (length + 1) / 2;
                stages.push_back(zeroed(half, halfLength));
                stages.push_back(notes(int(i), 1.0f, 2, half));
                stages.push_back(
                    sliced([halfLength] { return halfLength; }, kSlice / 2, 2 * kCost.upsample,
                           [this](std::size_t a, std::size_t z) { upsampleTwice(half, bus, loop, a, z); }));
            } else {
                stages.push_back(notes(int(i), 1.0f, 1, bus));
            }
            if (inst.busFilter != FilterType::None) {
                Filter f(inst.busFilter, r.sampleRate);
                f.setCutoff(inst.busCutoffHz, inst.busQ);
                stages.push_back(effect(bus, loop, filterSettle(r.sampleRate), f, kCost.filter));
            }
            stages.push_back(addInto(mix, bus, float(inst.gain)));
            if (wet != 0) stages.push_back(addInto(send, bus, wet));
        }
        stages.push_back(once(1, [this] {
            bus = {};
            half = {};
        }));

        if (echo) {
            stages.push_back(
                effect(send, loop, echoSettle(r.echo, r.sampleRate), Echo(r.echo, r.sampleRate), kCost.echo));
            stages.push_back(addInto(mix, send, float(r.echo.level)));
            stages.push_back(once(1, [this] { send = {}; }));
        }
        if (r.highPassHz > 0) stages.push_back(masterFilter(FilterType::OnePoleHigh, r.highPassHz));
        if (r.lowPassHz > 0) stages.push_back(masterFilter(FilterType::OnePoleLow, r.lowPassHz));

        // Scaled so the peak is the recipe's level.
        const auto mixSize = [this] { return mix.size(); };
        stages.push_back(sliced(mixSize, kSlice, kCost.buffer, [this](std::size_t a, std::size_t z) {
            peak = std::max(peak, peakOf(mix.data() + a, z - a));
        }));
        stages.push_back(sliced(mixSize, kSlice, kCost.buffer, [this](std::size_t a, std::size_t z) {
            if (peak > 0) scale(mix.data() + a, float(dbToGain(r.peakDb) / peak), z - a);
        }));

        if (loop) {
            const std::size_t reach = std::size_t(r.sampleRate / 100) * 2 + 2;
            stages.push_back(once(reach * kCost.buffer, [this] { rotation = loopStart(mix, r.sampleRate); }));
        } else {
            planOneShotEnds();
        }
        planOutput();
    }

    // A one-shot loses its near-silent end; the fade-out then covers the last
    // audible part, so even a sound cut off abruptly ends at zero.
    void planOneShotEnds() {
        stages.push_back([this, last = std::size_t(SIZE_MAX)](Budget& b) mutable {
            if (last == SIZE_MAX) last = mix.size();
            while (last > 0 && std::fabs(mix[last - 1]) < kSilent) {
                const std::size_t stop = last > kSlice ? last - kSlice : 0;
                if (!b.take((last - stop) * kCost.buffer)) return false;
                while (last > stop && std::fabs(mix[last - 1]) < kSilent) --last;
            }
            mix.resize(last);
            return true;
        });
        const std::size_t fadeIn = std::size_t(r.fadeIn * r.sampleRate);
        const std::size_t fadeOut = std::size_t(r.fadeOut * r.sampleRate);
        for (const auto& [n, out] : {std::pair{fadeIn, false}, std::pair{fadeOut, true}})
            stages.push_back(
                sliced([this, n = n] { return std::min(n, mix.size()); }, kFadeSlice, kCost.fade,
                       [this, n = n, out = out](std::size_t a, std::size_t z) { fade(mix, n, out, a, z); }));
    }

    // The mix handed over from its loop start: as 16-bit samples, or as floats.
    void planOutput() {
        const auto mixSize = [this] { return mix.size(); };
        // Calls put(from, count, at) for the mix's samples [a, z) counted from the loop start.
        const auto rotatedRuns = [this](std::size_t a, std::size_t z, auto put) {
            const std::size_t n = mix.size();
            for (std::size_t i = a; i < z;) {
                const std::size_t k = i + rotation < n ? i + rotation : i + rotation - n;
                const std::size_t m = std::min(z - i, n - k);
                put(mix.data() + k, m, i);
                i += m;
            }
        };
        if (output == Output::Pcm) {
            stages.push_back(sliced(mixSize, kSlice, kCost.convert, [this, rotatedRuns](std::size_t a, std::size_t z) {
                if (a == 0) pcm.samples.reserve(mix.size());
                pcm.samples.resize(z);
                rotatedRuns(a, z, [this](const float* src, std::size_t m, std::size_t at) {
                    toSamples(src, pcm.samples.data() + at, m);
                });
            }));
            stages.push_back(once(1, [this] {
                pcm.sampleRate = r.sampleRate;
                pcm.channels = 1;
                mix = {};
            }));
        } else {
            stages.push_back(sliced(mixSize, kSlice, kCost.buffer, [this, rotatedRuns](std::size_t a, std::size_t z) {
                if (rotation == 0) return;
                if (a == 0) rotated.reserve(mix.size());
                rotatedRuns(a, z, [this](const float* src, std::size_t m, std::size_t) {
                    rotated.insert(rotated.end(), src, src + m);
                });
            }));
            stages.push_back(once(1, [this] {
                if (rotation != 0) mix = std::move(rotated);
            }));
        }
    }
};

std::size_t RenderJob::largestPiece() {
    Layer heaviest;
    heaviest.filter = FilterType::LowPass;
    heaviest.fmIndex = heaviest.fmRatio = 1;
    return std::max({kSlice * std::max({kCost.buffer, kCost.zero, kCost.convert}), kSlice * kCost.upsample,
                     kChunk * std::max(kCost.filter, kCost.echo), kFadeSlice * kCost.fade, voiceCost(heaviest)});
}

RenderJob::RenderJob(const Recipe& recipe, Output output) : impl_(std::make_unique<Impl>(recipe, output)) {}
RenderJob::~RenderJob() = default;
RenderJob::RenderJob(RenderJob&&) noexcept = default;
RenderJob& RenderJob::operator=(RenderJob&&) noexcept = default;

bool RenderJob::step(std::size_t budget) {
    Impl& s = *impl_;
    Budget b{budget};
    while (s.next < s.stages.size() && s.stages[s.next](b)) {
        s.stages[s.next] = {};  // lets go of what the stage held
        ++s.next;
    }
    s.lastCost = b.spent;
    s.spent += b.spent;
    return done();
}

bool RenderJob::done() const { return impl_->next == impl_->stages.size(); }
std::size_t RenderJob::lastStepCost() const { return impl_->lastCost; }
std::size_t RenderJob::spentCost() const { return impl_->spent; }

PcmSound RenderJob::takePcm() { return std::move(impl_->pcm); }
std::vector<float> RenderJob::takeMix() { return std::move(impl_->mix); }

}  // namespace rt::synth
