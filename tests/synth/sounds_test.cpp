// The game's twelve sounds: all there, within level, click-free, and the
// music loops without a seam.
#include "art/sounds/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/synth/analysis.h"

namespace {

// The names the game plays, with the length each cue should roughly have.
struct Expected {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// The order of rows matters as well as their content, because the name test compares this table
// with art::soundNames() position by position.
constexpr Expected kSounds[] = {
    {"bg", 30.0, 60.0}, {"Arrowsnd", 0.1, 0.6},  {"collect", 0.3, 1.5},    {"fix", 0.05, 0.6},
    {"door", 0.5, 2.0}, {"butsound", 0.03, 0.3}, {"puzzle fix", 0.5, 2.0}, {"paper", 0.3, 1.5},
    {"pour", 0.6, 2.5}, {"move", 0.4, 2.0},      {"key", 0.3, 1.5},        {"con", 1.5, 5.0},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// Both limits are upper bounds on the rendered samples: the peak must stay at or below -1 dB, and
// the end samples within 328 of zero in 16-bit units.
constexpr double kMaxPeakDb = -1.0;
constexpr int kNearZero = 328;  // 1% of full scale

// Each sound rendered once for the whole suite.
const rt::PcmSound& rendered(const std::string& name) {
    // Nodes of a std::map stay where they are when others are inserted, so references handed out
    // earlier remain valid while further sounds are added.
    static std::map<std::string, rt::PcmSound> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, art::renderSound(name)).first;
    return it->second;
}

class EverySound : public ::testing::TestWithParam<Expected> {};

// The recipe and the non-empty samples are asserted first, since the level measurements below mean
// nothing without them. The peak must then land between -12 and -1 dB, so a sound fails for being
// too faint as well as too loud.
TEST_P(EverySound, ExistsAndIsWithinLevel) {
    const Expected e = GetParam();
    ASSERT_NE(art::soundRecipe(e.name), nullptr);
    const rt::PcmSound& pcm = rendered(e.name);
    ASSERT_FALSE(pcm.samples.empty());
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, 22050);
    const rt::synth::Levels levels = rt::synth::measure(pcm);
    EXPECT_GE(levels.seconds, e.minSeconds);
    EXPECT_LE(levels.seconds, e.maxSeconds);
    EXPECT_LE(levels.peakDb, kMaxPeakDb) << "no clipping";
    EXPECT_GE(levels.peakDb, -12.0) << "loud enough to hear";
    EXPECT_GE(levels.rmsDb, -40.0) << "not mostly silence";
}

TEST_P(EverySound, StartsAndEndsNearZero) {
    const rt::PcmSound& pcm = rendered(GetParam().name);
    // front() and back() are undefined on an empty vector, so the test has to stop here when the
    // render gave nothing.
    ASSERT_GE(pcm.samples.size(), 2u);
    EXPECT_LE(std::abs(pcm.samples.front()), kNearZero);
    EXPECT_LE(std::abs(pcm.samples.back()), kNearZero);
}

TEST_P(EverySound, RendersTheSameEveryTime) {
    // One side is a fresh render and the other the cached one. Comparing two cached results would
    // prove nothing about repeatability.
    EXPECT_EQ(art::renderSound(GetParam().name).samples, rendered(GetParam().name).samples);
}

// Test names may not contain spaces, so "puzzle fix" is registered as "puzzlefix".
INSTANTIATE_TEST_SUITE_P(Game, EverySound, ::testing::ValuesIn(kSounds), [](const auto& info) {
    std::string n = info.param.name;
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    return n;
});

TEST(SoundNames, AreExactlyTheGamesTwelveMusicFirst) {
    std::vector<std::string> expected;
    for (const Expected& e : kSounds) expected.emplace_back(e.name);
    EXPECT_EQ(art::soundNames(), expected);
}

TEST(SoundNames, UnknownNameHasNoSound) {
    // Differs from "bg" in case alone, which pins the lookup as case-sensitive.
    EXPECT_EQ(art::soundRecipe("Bg"), nullptr);
    EXPECT_TRUE(art::renderSound("nothing").samples.empty());
}

// Steps between neighbouring samples, sorted.
std::vector<int> sortedSteps(const std::vector<std::int16_t>& s) {
    std::vector<int> steps;
    // The subtraction is done in int, so even a step from -32768 to 32767 does not overflow.
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps;
}

TEST(MusicLoop, LastSampleMeetsTheFirstLikeAnyNeighbours) {
    const std::vector<std::int16_t>& s = rendered("bg").samples;
    ASSERT_GT(s.size(), 1000u);
    const std::vector<int> steps = sortedSteps(s);
    const int typical = steps[steps.size() / 2];
    const int seam = std::abs(s.front() - s.back());
    // With a median step of 0 the floor of 1 still lets the seam differ by 2.
    EXPECT_LE(seam, std::max(typical, 1) * 2) << "the step across the loop point is an ordinary one";
}

TEST(MusicLoop, TheSeamSoundsLikeEveryOtherBarLine) {
    // Level 20 ms before and after the loop point, against the same around
    // the bar lines inside the loop: the seam must be no quieter before (no
    // gap) and no more sudden after (no jump) than they are.
    const std::vector<std::int16_t>& s = rendered("bg").samples;
    // The window is 441 samples (20 ms) and a bar 88200 samples (4 s) at 22050 Hz.
    const std::size_t window = 22050 / 50, bar = 4 * 22050, n = s.size();
    const auto rmsAt = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const double v = s[(from + i) % n];
            sum += v * v;
        }
        return std::sqrt(sum / double(window));
    };
    double quietestBefore = 1e9, largestRise = 0;
    // Starting at the second bar line leaves out the loop point itself, which is what gets
    // compared with these.
    for (std::size_t at = bar; at + window < n; at += bar) {
        quietestBefore = std::min(quietestBefore, rmsAt(at - window));
        largestRise = std::max(largestRise, rmsAt(at) / rmsAt(at - window));
    }
    const double before = rmsAt(n - window), after = rmsAt(0);
    EXPECT_GE(before, 0.7 * quietestBefore);
    EXPECT_LE(after / before, 1.3 * largestRise);
}

}  // namespace
