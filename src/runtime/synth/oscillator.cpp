#include "oscillator.h"

#include <array>
#include <cmath>

#include "det_math.h"

namespace rt::synth {

namespace {

constexpr double kTurn = 4294967296.0;  // one cycle of phase
constexpr int kSineBits = 10;           // 1024 points: interpolation error below -100 dB

const std::array<float, (1 << kSineBits) + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, (1 << kSineBits) + 1> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = float(detSinTurns(double(i) / (1 << kSineBits)));
        return t;
    }();
    return table;
}

inline float sineAt(const float* table, std::uint32_t phase) {
    const std::uint32_t i = phase >> (32 - kSineBits);
    const float f = float(phase & ((1u << (32 - kSineBits)) - 1)) * (1.0f / (1u << (32 - kSineBits)));
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Band-limited step: the correction that turns a jump of -2 at phase 0 into
// the step response of a cubic B-spline kernel, two samples either side. It
// keeps saws and squares from folding their upper harmonics back down as
// harsh inharmonic tones. t is the phase, dt the phase step.
//
// S(x) is the kernel's integral for x in [-2, 0] samples; by symmetry the
// residual after the jump is -S(-d), before it S(d).
inline float splineStep(float x) {
    if (x <= -1.0f) {
        const float a = 2.0f + x;
        return a * a * a * a * (1.0f / 24);
    }
    const float x2 = x * x;
    return 1.0f / 24 + (2.75f + 4.0f * x - 2.0f * x2 * x - 0.75f * x2 * x2) * (1.0f / 6);
}

inline float polyBlep(float t, float dt) {
    if (dt > 0.24f) dt = 0.24f;  // above a quarter of the rate the kernel narrows
    if (t < 2.0f * dt) return -2.0f * splineStep(-t / dt);
    if (t > 1.0f - 2.0f * dt) return 2.0f * splineStep((t - 1.0f) / dt);
    return 0.0f;
}

inline std::uint32_t toPhase(double cycles) { return std::uint32_t(std::int64_t(cycles * kTurn)); }

// Phase steps for a block: start and per-sample change, in phase units.
struct Steps {
    std::uint32_t inc;
    std::int32_t dinc;
    Steps(double inc0, double inc1, int n)
        : inc(std::uint32_t(inc0 * kTurn)), dinc(std::int32_t((inc1 - inc0) * kTurn / n)) {}
};

// A phase as a float in [0, 1): its top 24 bits, which a float holds exactly.
inline float unitPhase(std::uint32_t phase) { return float(std::int32_t(phase >> 8)) * (1.0f / 16777216.0f); }

}  // namespace

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t n) {
    std::uint64_t z = seed + (n + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double smoothRandom(std::uint64_t seed, double x) {
    const double k = std::floor(x);
    const double f = x - k;
    const auto at = [seed](double i) {
        return double(mixSeed(seed, std::uint64_t(std::int64_t(i))) >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    };
    const double s = f * f * (3.0 - 2.0 * f);
    return at(k) + (at(k + 1) - at(k)) * s;
}

Oscillator::Oscillator(Wave wave, double pulseWidth, std::uint32_t seed, double phase)
    : wave_(wave), width_(0), phase_(toPhase(phase - std::floor(phase))), noise_(seed) {
    if (wave_ == Wave::Square) pulseWidth = 0.5;
    pulseWidth = pulseWidth < 0.01 ? 0.01 : pulseWidth > 0.99 ? 0.99 : pulseWidth;
    width_ = toPhase(pulseWidth);
    sineTable();  // built before any voice needs it
}

void Oscillator::fill(float* out, int n, double inc0, double inc1) {
    const Steps s(inc0, inc1, n);
    std::uint32_t inc = s.inc, ph = phase_;
    const std::uint32_t dinc = std::uint32_t(s.dinc);
    switch (wave_) {
        case Wave::Sine: {
            const float* table = sineTable().data();
            for (int i = 0; i < n; ++i, ph += inc, inc += dinc) out[i] = sineAt(table, ph);
            break;
        }
        case Wave::Triangle:
            // Starts at 0 rising; its harmonics fall at 12 dB per octave, so it
            // needs no correction to stay clean.
            for (int i = 0; i < n; ++i, ph += inc, inc += dinc)
                out[i] = 1.0f - 4.0f * std::fabs(unitPhase(ph + 0x40000000u) - 0.5f);
            break;
        case Wave::Saw:
            for (int i = 0; i < n; ++i, ph += inc, inc += dinc) {
                const float t = unitPhase(ph);
                out[i] = 2.0f * t - 1.0f - polyBlep(t, unitPhase(inc));
            }
            break;
        case Wave::Square:
        case Wave::Pulse:
            for (int i = 0; i < n; ++i, ph += inc, inc += dinc) {
                const float t = unitPhase(ph), dt = unitPhase(inc);
                out[i] = (ph < width_ ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(unitPhase(ph - width_), dt);
            }
            break;
        case Wave::Noise:
            for (int i = 0; i < n; ++i) out[i] = noise_.next();
            break;
    }
    phase_ = ph;
}

void Oscillator::fillModulatedSine(float* out, const float* mod, int n, double inc0, double inc1) {
    const Steps s(inc0, inc1, n);
    std::uint32_t inc = s.inc, ph = phase_;
    const std::uint32_t dinc = std::uint32_t(s.dinc);
    const float* table = sineTable().data();
    for (int i = 0; i < n; ++i, ph += inc, inc += dinc) {
        const std::uint32_t offset = std::uint32_t(std::int64_t(mod[i] * 4294967296.0f));
        out[i] = sineAt(table, ph + offset);
    }
    phase_ = ph;
}

}  // namespace rt::synth
