// Oscillators: pitch, shape, band-limiting, and seeded noise.
#include "runtime/synth/oscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/signal_helpers.h"

using namespace rt::synth;
using namespace synth_test;

namespace {

// Renders oscillators into sample buffers and checks them by counting zero crossings, measuring
// the amplitude at single frequencies and bounding the step between neighbouring samples. Buffers
// are filled in blocks of up to 64 samples, with the pitch at each block's start and end given in
// cycles per sample. One oscillator serves all blocks of a buffer, so its phase has to carry over
// between calls. The noise sources are tested apart from this, sample by sample.
std::vector<float> run(Oscillator& osc, double hz, double seconds) {
    std::vector<float> out(std::size_t(seconds * kRate));
    for (std::size_t at = 0; at < out.size(); at += 64) {
        const int n = int(std::min<std::size_t>(64, out.size() - at));
        osc.fill(out.data() + at, n, hz / kRate, hz / kRate);
    }
    return out;
}

// Builds a new oscillator on each call, so no phase is carried from one tone to the next.
std::vector<float> tone(Wave wave, double hz, double seconds = 1.0, double width = 0.5) {
    Oscillator osc(wave, width, 1);
    return run(osc, hz, seconds);
}

struct PitchCase {
    Wave wave;
    double hz;
};

class OscillatorPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(OscillatorPitch, CrossesZeroOncePerCycle) {
    const PitchCase c = GetParam();
    const std::vector<float> s = tone(c.wave, c.hz, 2.0);
    // Two seconds hold 2 * hz cycles, 110 for the 55 Hz case. The tolerance of one allows for a
    // crossing gained or lost at either end of the buffer.
    EXPECT_NEAR(risingCrossings(s), 2 * c.hz, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorPitch,
                         ::testing::Values(PitchCase{Wave::Sine, 55}, PitchCase{Wave::Sine, 440},
                                           PitchCase{Wave::Sine, 3520}, PitchCase{Wave::Triangle, 220},
                                           PitchCase{Wave::Triangle, 2000}, PitchCase{Wave::Saw, 110},
                                           PitchCase{Wave::Saw, 1500}, PitchCase{Wave::Square, 330},
                                           PitchCase{Wave::Square, 2500}));

TEST(OscillatorShape, SineIsPureAndFullScale) {
    const std::vector<float> s = tone(Wave::Sine, 441);
    // At 22050 Hz the sample nearest the crest is number 12 of 50, at 0.24 of a cycle, where the
    // sine is about 0.998. That shortfall of 0.002 fits the tolerance.
    EXPECT_NEAR(peak(s), 1.0, 3e-3) << "50 samples a cycle miss the crest by a little";
    EXPECT_NEAR(rms(s), 1 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(amplitudeAt(s, 441), 1.0, 1e-3);
    EXPECT_LT(amplitudeAt(s, 882), 1e-4) << "no second harmonic";
    EXPECT_LT(amplitudeAt(s, 1323), 1e-4) << "no third harmonic";
}

TEST(OscillatorShape, StartingPhaseShiftsTheWave) {
    // The last argument is a starting phase in cycles: a quarter cycle puts the first sample on
    // the sine's crest.
    Oscillator cosine(Wave::Sine, 0.5, 1, 0.25);
    const std::vector<float> s = run(cosine, 100, 0.01);
    EXPECT_NEAR(s[0], 1.0, 1e-4);
    EXPECT_NEAR(tone(Wave::Sine, 100, 0.01)[0], 0.0, 1e-6);
}

// Harmonic k of a saw has amplitude 2/(pi k); a square's odd harmonics 4/(pi k).
TEST(OscillatorShape, SawAndSquareHaveTheirHarmonicSeries) {
    const std::vector<float> saw = tone(Wave::Saw, 210);
    const std::vector<float> square = tone(Wave::Square, 210);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_NEAR(amplitudeAt(saw, 210.0 * k), 2 / (M_PI * k), 0.02) << "saw harmonic " << k;
        // Even harmonics of a square must vanish, while the third, for example, should reach 4 /
        // (3 pi), about 0.424.
        const double expected = k % 2 ? 4 / (M_PI * k) : 0.0;
        EXPECT_NEAR(amplitudeAt(square, 210.0 * k), expected, 0.02) << "square harmonic " << k;
    }
}

TEST(OscillatorShape, PulseWidthSetsTheDutyCycle) {
    const std::vector<float> s = tone(Wave::Pulse, 100, 1.0, 0.25);
    std::size_t high = 0;
    for (float v : s) high += v > 0;
    EXPECT_NEAR(double(high) / double(s.size()), 0.25, 0.01);
}

TEST(OscillatorShape, GlideMovesThePitchWithoutSteps) {
    // An octave glide from 200 to 400 Hz over one second: 300 cycles on average.
    Oscillator osc(Wave::Sine, 0.5, 1);
    std::vector<float> s(kRate);
    for (int at = 0; at < kRate; at += 64) {
        const int n = std::min(64, kRate - at);
        // Each block's end pitch is the next block's start pitch, so the glide has no jumps at
        // block borders.
        const double f0 = 200 + 200.0 * at / kRate, f1 = 200 + 200.0 * (at + n) / kRate;
        osc.fill(s.data() + at, n, f0 / kRate, f1 / kRate);
    }
    EXPECT_NEAR(risingCrossings(s), 300, 2);
    double largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, double(std::fabs(s[i] - s[i - 1])));
    // A full-scale sine changes by at most 2 pi f / rate per sample, about 0.114 at 400 Hz. A
    // phase break between blocks would exceed that, and the factor 1.01 leaves room for rounding.
    EXPECT_LT(largestStep, 2 * M_PI * 400 / kRate * 1.01) << "no step bigger than the top pitch's slope";
}

// A saw high enough that most of its harmonics lie above the Nyquist
// frequency. A naive saw folds them back as inharmonic tones; ours must keep
// them far below the harmonics that belong there.
TEST(OscillatorAliasing, SawFoldsBackLittleEnergy) {
    const double f0 = 1234;
    const auto aliasToHarmonicDb = [f0](const std::vector<float>& s) {
        double harmonic = 0, alias = 0;
        for (int k = 1; k <= 40; ++k) {
            const double f = f0 * k;
            // Finds where a harmonic lands after sampling. At 22050 Hz the ninth, 11106 Hz, is
            // just past Nyquist and folds to 10944 Hz, so harmonics 1 to 8 count as wanted and 9
            // to 40 as aliases.
            const double folded = std::fabs(f - kRate * std::round(f / kRate));
            const double a = amplitudeAt(s, folded);
            (f < kRate / 2.0 ? harmonic : alias) += a * a;
        }
        return 10 * std::log10(alias / harmonic);
    };
    // The plain ramp serves as a control: if the measure found no aliases here, a low figure for
    // the real oscillator would prove nothing.
    std::vector<float> naive(kRate);
    for (int i = 0; i < kRate; ++i) {
        const double p = std::fmod(f0 * i / kRate, 1.0);
        naive[std::size_t(i)] = float(2 * p - 1);
    }
    const double naiveDb = aliasToHarmonicDb(naive);
    const double oursDb = aliasToHarmonicDb(tone(Wave::Saw, f0));
    EXPECT_GT(naiveDb, -15) << "the measure sees a naive saw's aliases";
    EXPECT_LT(oursDb, -30) << "naive " << naiveDb;
}

TEST(WhiteNoise, SameSeedSameSamplesAndOtherSeedOthers) {
    WhiteNoise a(42), b(42), c(43);
    bool differs = false;
    double sum = 0, sumSquares = 0;
    constexpr int kN = 100000;
    for (int i = 0; i < kN; ++i) {
        const float x = a.next();
        ASSERT_EQ(x, b.next());
        // The operator |= does not short-circuit, so the third generator advances on every pass
        // and stays in step with the other two.
        differs |= x != c.next();
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
        sumSquares += double(x) * x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / kN, 0.0, 0.01);
    // The mean square of a uniform value on [-1, 1) is 1/3, which tells this noise from other
    // distributions with a mean of zero.
    EXPECT_NEAR(sumSquares / kN, 1.0 / 3.0, 0.01) << "uniform on [-1, 1)";
}

TEST(WhiteNoise, ZeroSeedStillMakesNoise) {
    WhiteNoise n(0);
    double energy = 0;
    for (int i = 0; i < 1000; ++i) energy += std::fabs(n.next());
    // Uniform noise averages 0.5 in magnitude, so about 500 is expected; a generator stuck at zero
    // would give none.
    EXPECT_GT(energy, 100);
}

TEST(SmoothRandom, IsRepeatableBoundedAndContinuous) {
    double previous = smoothRandom(7, 0.0);
    bool varies = false;
    for (int i = 1; i <= 4000; ++i) {
        const double x = i * 0.005;
        const double v = smoothRandom(7, x);
        // Asking again for the same point must give the same value, so the result may not depend
        // on earlier calls.
        EXPECT_EQ(v, smoothRandom(7, x));
        EXPECT_LE(std::fabs(v), 1.0);
        // Points are 0.005 apart, so this bounds the slope to 4 per unit and would catch a jump
        // where one random segment meets the next.
        EXPECT_LT(std::fabs(v - previous), 0.02) << "at " << x;
        varies |= std::fabs(v - smoothRandom(7, 0.0)) > 0.3;
        previous = v;
    }
    EXPECT_TRUE(varies);
    EXPECT_NE(smoothRandom(7, 3.5), smoothRandom(8, 3.5));
}

}  // namespace
