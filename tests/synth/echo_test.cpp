// The echo repeats what goes in, each repeat quieter by the feedback.
#include "runtime/synth/echo.h"

#include <gtest/gtest.h>

#include <vector>

#include "synth/signal_helpers.h"

using namespace rt::synth;
using namespace synth_test;

namespace {

TEST(Echo, RepeatsAnImpulseAtItsTimeAndFeedback) {
    const EchoSpec spec{0.1, 0.5, 4000, 1.0};
    Echo echo(spec, kRate);
    std::vector<float> s(std::size_t(kRate), 0.0f);
    s[100] = 1.0f;
    // In uneven pieces, as the renderer hands them over.
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t n = std::min<std::size_t>(at % 3 ? 700 : 333, s.size() - at);
        echo.process(s.data() + at, int(n));
        at += n;
    }
    const std::size_t d = std::size_t(0.1 * kRate + 0.5);
    EXPECT_EQ(s[100], 0.0f) << "the wet signal only: nothing comes out at once";
    EXPECT_FLOAT_EQ(s[100 + d], 1.0f) << "the first repeat is the input, delayed";
    // Later repeats are smeared by the damping filter, which keeps their sum.
    const auto energyAround = [&](std::size_t centre) {
        double sum = 0;
        for (std::size_t i = centre - 20; i < centre + 200; ++i) sum += s[i];
        return sum;
    };
    EXPECT_NEAR(energyAround(100 + 2 * d), 0.5, 0.01);
    EXPECT_NEAR(energyAround(100 + 3 * d), 0.25, 0.01);
    EXPECT_LT(s[100 + 2 * d], 0.5f) << "damped: the repeat is softer-edged";
    EXPECT_NEAR(energyAround(100 + d + d / 2), 0.0, 1e-6) << "silence between repeats";
}

}  // namespace
