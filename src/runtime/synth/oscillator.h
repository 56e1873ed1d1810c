// Sample generators: band-limited oscillators, seeded white noise and a
// smooth random curve for drifting pitch and fluttering level.
#pragma once

#include <cstdint>

namespace rt::synth {

enum class Wave : std::uint8_t { Sine, Triangle, Saw, Square, Pulse, Noise };

// White noise in [-1, 1) from a seeded xorshift32: same seed, same samples.
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(std::int32_t(state_)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t state_;
};

// Mixes a seed with a counter into an unrelated 64-bit value (splitmix64).
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t n);

// A smooth random curve in [-1, 1]: one random value per whole x, eased in
// between. Stateless, so any x can be asked for in any order.
double smoothRandom(std::uint64_t seed, double x);

// The phase is a 32-bit fraction of a cycle: it wraps by itself, exactly,
// and costs one integer add per sample.
class Oscillator {
public:
    // `phase` in cycles; `pulseWidth` for Pulse; `seed` for Noise.
    Oscillator(Wave wave, double pulseWidth, std::uint32_t seed, double phase = 0);

    // Writes n samples. The phase step (cycles per sample, below 0.5) moves
    // linearly from inc0 to inc1 across the block, so glides have no steps.
    void fill(float* out, int n, double inc0, double inc1);
    // A sine whose phase is offset by mod[i] cycles (phase modulation, "FM").
    void fillModulatedSine(float* out, const float* mod, int n, double inc0, double inc1);

private:
    Wave wave_;
    std::uint32_t width_;  // pulse width as a phase
    std::uint32_t phase_;
    WhiteNoise noise_;
};

}  // namespace rt::synth
