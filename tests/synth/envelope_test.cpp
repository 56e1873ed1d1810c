// ADSR and breakpoint curves at the points that define their shape.
#include "runtime/synth/envelope.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rt::synth;

namespace {

// Samples amplitude envelopes and breakpoint curves at chosen times and compares them with levels
// worked out by hand. An envelope call takes the time since the note began, then the time the gate
// closes, so a late gate keeps the release out of the result. The constant is -60 dB as an
// amplitude ratio, the share of a fall still left when its decay or release time is up.
constexpr double kThousandth = 0.001;

TEST(Adsr, HeldNoteRisesDecaysAndSustains) {
    const Adsr env{0.1, 0.2, 0.5, 0.3};
    const double gate = 10;
    EXPECT_EQ(env.valueAt(0.0, gate), 0.0);
    EXPECT_NEAR(env.valueAt(0.05, gate), 0.5, 1e-9) << "linear attack";
    EXPECT_NEAR(env.valueAt(0.1, gate), 1.0, 1e-9) << "peak at the end of the attack";
    EXPECT_NEAR(env.valueAt(0.3, gate), 0.5 + 0.5 * kThousandth, 1e-9) << "decay: -60 dB of the way at its time";
    EXPECT_GT(env.valueAt(0.15, gate), env.valueAt(0.2, gate)) << "falls through the decay";
    EXPECT_NEAR(env.valueAt(5.0, gate), 0.5, 1e-9) << "sustain";
}

TEST(Adsr, ReleaseFallsFromWhereTheGateEnds) {
    const Adsr env{0.1, 0.2, 0.5, 0.3};
    EXPECT_NEAR(env.valueAt(2.0, 2.0), 0.5, 1e-9);
    // The two samples sit a nanosecond either side of 2.0 + 0.3, since the level drops there from
    // 0.0005 to exactly zero.
    EXPECT_NEAR(env.valueAt(2.3 - 1e-9, 2.0), 0.5 * kThousandth, 1e-6) << "-60 dB at the release time";
    EXPECT_EQ(env.valueAt(2.3 + 1e-9, 2.0), 0.0);
    EXPECT_EQ(env.valueAt(9.0, 2.0), 0.0);
    EXPECT_DOUBLE_EQ(env.end(2.0), 2.3);
    // A gate shorter than the attack releases from the level reached.
    EXPECT_NEAR(env.valueAt(0.04, 0.04), 0.4, 1e-9);
    EXPECT_LT(env.valueAt(0.06, 0.04), 0.4) << "no further rise once released";
}

TEST(Adsr, PercussiveFallsToNothing) {
    const Adsr env = percussive(0.5);
    EXPECT_NEAR(env.valueAt(env.attack, 100), 1.0, 1e-9);
    EXPECT_NEAR(env.valueAt(env.attack + 0.5, 100), kThousandth, 1e-9);
    // Two decay times leave 0.001 squared, or 1e-6, of the peak.
    EXPECT_LT(env.valueAt(env.attack + 1.0, 100), 2e-6);
}

TEST(Curve, InterpolatesLinearlyOrExponentially) {
    const Curve linear{{0.0, 100.0}, {1.0, 400.0}, {2.0, 0.0}};
    EXPECT_EQ(linear.valueAt(-1.0), 100.0) << "flat before the first point";
    EXPECT_DOUBLE_EQ(linear.valueAt(0.5), 250.0);
    EXPECT_DOUBLE_EQ(linear.valueAt(1.5), 200.0);
    EXPECT_EQ(linear.valueAt(5.0), 0.0) << "flat after the last point";

    const Curve sweep({{0.0, 100.0}, {1.0, 400.0}}, true);
    EXPECT_NEAR(sweep.valueAt(0.5), 200.0, 1e-9) << "halfway in time is halfway in octaves";
    // A quarter of the way gives 100 * 4^0.25, about 141.4; a linear curve would give 175.
    EXPECT_NEAR(sweep.valueAt(0.25), 100.0 * std::sqrt(2.0), 1e-7);

    EXPECT_TRUE(Curve{}.empty());
    EXPECT_EQ(Curve{}.valueAt(1.0), 0.0);
    EXPECT_EQ(Curve::flat(3.0).valueAt(100.0), 3.0);
}

}  // namespace
