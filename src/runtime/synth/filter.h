// Filters: a state-variable filter (low, high, band pass with resonance) and
// one-pole low and high pass, in the trapezoidal (zero-delay) form that stays
// stable for any cutoff, so cutoffs can sweep freely.
#pragma once

#include <cstdint>

namespace rt::synth {

enum class FilterType : std::uint8_t {
    None,
    LowPass,     // 12 dB per octave above the cutoff
    HighPass,    // 12 dB per octave below the cutoff
    BandPass,    // unity gain at the centre, width set by q
    OnePoleLow,  // 6 dB per octave, no resonance
    OnePoleHigh,
};

class Filter {
public:
    Filter() = default;
    Filter(FilterType type, int sampleRate) : type_(type), sampleRate_(sampleRate) {}

    // Cutoff is clamped below the Nyquist frequency; q = 0.707 is flat.
    void setCutoff(double hz, double q = 0.7071);
    void process(float* buf, int n);
    void reset() { s1_ = s2_ = 0; }

private:
    template <FilterType kType>
    void runSvf(float* buf, int n, float& s1, float& s2) const;

    FilterType type_ = FilterType::None;
    int sampleRate_ = 22050;
    float k_ = 1.41421356f;  // 1 / q
    float a1_ = 0, a2_ = 0, a3_ = 0;
    float g1_ = 0;  // one-pole gain
    float s1_ = 0, s2_ = 0;
};

}  // namespace rt::synth
