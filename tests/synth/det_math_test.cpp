// Our own transcendental functions agree with the library's to well beyond
// what 16-bit audio resolves.
#include "runtime/synth/det_math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rt::synth;

namespace {

// Sweeps the synth's math functions against the standard library, then pins exact and extreme
// values. Exponentials are compared as a ratio because they span 2^-40 to 2^40, where no single
// absolute tolerance suits both ends.
TEST(DetMath, AgreesWithTheStandardLibrary) {
    for (double x = -40; x <= 40; x += 0.0137) {
        ASSERT_NEAR(detExp2(x) / std::exp2(x), 1.0, 1e-10) << x;
        ASSERT_NEAR(detSinTurns(x), std::sin(2 * M_PI * x), 1e-12) << x;
        ASSERT_NEAR(detCosTurns(x), std::cos(2 * M_PI * x), 1e-12) << x;
        // The offset keeps the logarithm's argument above zero where the sweep passes 0.
        const double positive = std::fabs(x) + 1e-3;
        ASSERT_NEAR(detLog2(positive), std::log2(positive), 1e-12) << positive;
    }
    for (double x = -0.49; x < 0.49; x += 0.01) ASSERT_NEAR(detTanHalfTurns(x) / std::tan(M_PI * x), 1.0, 1e-11) << x;
}

TEST(DetMath, EdgesAndMusicalUnits) {
    EXPECT_EQ(detExp2(0), 1.0);
    EXPECT_EQ(detExp2(10), 1024.0);
    // 2^-2000 lies below the smallest subnormal double, 2^-1074, so exactly zero is expected.
    EXPECT_EQ(detExp2(-2000), 0.0);
    EXPECT_TRUE(std::isinf(detExp2(2000)));
    EXPECT_TRUE(std::isinf(detLog2(0)));
    EXPECT_NEAR(noteHz(69), 440.0, 1e-9);
    EXPECT_NEAR(noteHz(81), 880.0, 1e-9);
    EXPECT_NEAR(noteHz(60), 261.6255653, 1e-6);
    EXPECT_NEAR(dbToGain(-6.0206), 0.5, 1e-4);
}

}  // namespace
