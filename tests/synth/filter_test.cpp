// Filters: pass what they should, attenuate what they should, by the slope
// their kind promises.
#include "runtime/synth/filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "synth/signal_helpers.h"

using namespace rt::synth;
using namespace synth_test;

namespace {

// Gain in dB of the filter for a steady sine at `hz` (after it settles).
double gainDb(FilterType type, double cutoff, double hz, double q = 0.7071) {
    Filter f(type, kRate);
    f.setCutoff(cutoff, q);
    std::vector<float> s(kRate);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(std::sin(2 * M_PI * hz * double(i) / kRate));
    for (std::size_t at = 0; at < s.size(); at += 64)
        f.process(s.data() + at, int(std::min<std::size_t>(64, s.size() - at)));
    const std::vector<float> settled(s.begin() + kRate / 2, s.end());
    return db(amplitudeAt(settled, hz));
}

struct GainCase {
    FilterType type;
    double cutoff;
    double hz;
    double lowDb;  // expected gain between these
    double highDb;
};

class FilterGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(FilterGain, AtFrequency) {
    const GainCase c = GetParam();
    const double g = gainDb(c.type, c.cutoff, c.hz);
    EXPECT_GE(g, c.lowDb) << c.hz << " Hz";
    EXPECT_LE(g, c.highDb) << c.hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FilterGain,
    ::testing::Values(
        // Low pass, 12 dB per octave: flat below, -3 dB at the cutoff, about -24 dB two octaves up.
        GainCase{FilterType::LowPass, 1000, 125, -0.2, 0.2}, GainCase{FilterType::LowPass, 1000, 1000, -3.3, -2.7},
        GainCase{FilterType::LowPass, 1000, 4000, -27, -22}, GainCase{FilterType::LowPass, 500, 8000, -70, -45},
        // High pass mirrors it.
        GainCase{FilterType::HighPass, 2000, 8000, -0.3, 0.3}, GainCase{FilterType::HighPass, 2000, 2000, -3.3, -2.7},
        GainCase{FilterType::HighPass, 2000, 500, -27, -22},
        // Band pass: unity at the centre, falling either side.
        GainCase{FilterType::BandPass, 1500, 1500, -0.2, 0.2}, GainCase{FilterType::BandPass, 1500, 6000, -13, -10},
        GainCase{FilterType::BandPass, 1500, 375, -11, -8},
        // One-pole: 6 dB per octave.
        GainCase{FilterType::OnePoleLow, 1000, 1000, -3.3, -2.7},
        GainCase{FilterType::OnePoleLow, 1000, 4000, -14, -11}, GainCase{FilterType::OnePoleHigh, 100, 25, -13, -11},
        GainCase{FilterType::OnePoleHigh, 100, 3000, -0.1, 0.1},
        // None passes everything.
        GainCase{FilterType::None, 100, 5000, -0.01, 0.01}));

TEST(FilterResonance, HigherQPeaksAtTheCutoff) {
    EXPECT_NEAR(gainDb(FilterType::LowPass, 1000, 1000, 4.0), 12.0, 0.5) << "gain q at the cutoff";
    EXPECT_LT(gainDb(FilterType::LowPass, 1000, 4000, 4.0), -20);
}

TEST(FilterLimits, CutoffsBeyondNyquistStayStable) {
    Filter f(FilterType::LowPass, kRate);
    f.setCutoff(50000, 0.01);
    std::vector<float> s(4096);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 7) % 2 ? 1.0f : -1.0f;
    f.process(s.data(), int(s.size()));
    for (float v : s) ASSERT_LT(std::fabs(v), 100.0f);
}

}  // namespace
