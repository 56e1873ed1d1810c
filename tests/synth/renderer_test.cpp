// Rendering recipes: timing of notes, levels, fades, loops and determinism.
#include "runtime/synth/renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/synth/analysis.h"
#include "synth/signal_helpers.h"

using namespace rt::synth;
using namespace synth_test;

namespace {

// Builds small recipes, renders them to float samples or 16-bit sound, and measures the result at
// positions given as seconds times the sample rate. A note lists its start beat, length in beats,
// pitch number, velocity and instrument index. Tests that leave the tempo alone count on one beat
// lasting a second. Since the mix is scaled to its peak, levels are judged as ratios, against a
// set peak or against loose bounds.
Layer sine(Adsr amp) {
    Layer l;
    l.amp = amp;
    return l;
}

// One sine instrument; notes added by each test.
Recipe oneInstrument(Adsr amp = Adsr{0.01, 0.1, 1.0, 0.05}) {
    Recipe r;
    Instrument i;
    i.layers = {sine(amp)};
    r.instruments = {i};
    r.highPassHz = 0;
    return r;
}

std::size_t firstAbove(const std::vector<float>& s, float level) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > level) return i;
    // With no sample above the level this returns the length, so a silent mix shows up as a wrong
    // start position.
    return s.size();
}

TEST(Sequencer, NotesStartOnTheirBeatAtTheTempo) {
    Recipe r = oneInstrument();
    r.tempo = 120;
    r.notes = {{1.0, 0.5, 69, 1.0, 0}};  // beat 1 at 120 bpm: 0.5 s
    const std::vector<float> s = renderMix(r);
    const std::size_t start = firstAbove(s, 1e-4f);
    EXPECT_NEAR(double(start), 0.5 * kRate, 4);
    // Held for a quarter of a second, then a 50 ms release.
    EXPECT_NEAR(double(s.size()), (0.5 + 0.25 + 0.05) * kRate, 0.03 * kRate);
    // The window opens after the 10 ms attack and closes 50 ms before the release, so it holds
    // steady tone only: 0.15 s at 440 Hz, or 66 crossings.
    const std::vector<float> held(s.begin() + std::ptrdiff_t(start + 0.05 * kRate),
                                  s.begin() + std::ptrdiff_t(start + 0.2 * kRate));
    EXPECT_NEAR(risingCrossings(held), 440 * 0.15, 2) << "A4 is 440 Hz";
}

TEST(Sequencer, VelocityAndLayersScaleTheLevel) {
    Recipe r = oneInstrument();
    r.notes = {{0.0, 0.3, 60, 1.0, 0}, {1.0, 0.3, 60, 0.5, 0}};
    const std::vector<float> s = renderMix(r);
    const double loud = rms(s, std::size_t(0.1 * kRate), std::size_t(0.3 * kRate));
    const double soft = rms(s, std::size_t(1.1 * kRate), std::size_t(1.3 * kRate));
    // Only the ratio means anything here, because peak scaling changes both notes by the same
    // factor.
    EXPECT_NEAR(soft / loud, 0.5, 0.01);
}

TEST(Sequencer, NotesOfOtherInstrumentsAndUnknownOnesAreApart) {
    Recipe r = oneInstrument();
    r.instruments.push_back(r.instruments[0]);
    r.instruments[1].layers[0].ratio = 2;  // an octave up
    // Pitch 57 is 220 Hz, which the layer ratio of 2 raises to 440 Hz. The second note names an
    // instrument index past the end of the list and must add nothing.
    r.notes = {{0.0, 0.5, 57, 1.0, 1}, {0.0, 0.5, 57, 1.0, 7}};
    const std::vector<float> s = renderMix(r);
    const std::vector<float> held(s.begin() + 2205, s.begin() + 2205 + 4410);
    EXPECT_NEAR(risingCrossings(held), 440 * 0.2, 2) << "instrument 1 plays its octave; instrument 7 does not exist";
}

TEST(Mix, IsScaledToItsPeakAndFadedAtBothEnds) {
    // With no attack or release of its own, the note relies on the mix's fades to bring both ends
    // to zero.
    Recipe r = oneInstrument(Adsr{0.0, 0.1, 1.0, 0.0});  // starts and stops abruptly
    r.notes = {{0.0, 0.5, 69, 0.1, 0}};
    r.peakDb = -6;
    r.fadeIn = 0.005;
    r.fadeOut = 0.02;
    r.highPassHz = 25;
    const rt::PcmSound pcm = renderPcm(r);
    ASSERT_FALSE(pcm.samples.empty());
    EXPECT_EQ(pcm.sampleRate, 22050);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_NEAR(measure(pcm).peakDb, -6.0, 0.05);
    EXPECT_EQ(pcm.samples.front(), 0);
    EXPECT_EQ(pcm.samples.back(), 0);
    int largestStep = 0;
    for (std::size_t i = 1; i < pcm.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
    // A 440 Hz sine moves by at most 2 pi * 440 / 22050, about 0.125 of its peak, per sample,
    // rounded up here to 0.13. A peak of -6 dB is about 16384 in 16 bits, and 5% is added as
    // margin, so the limit is 2236.
    EXPECT_LT(largestStep, int(0.13 * 16384 * 1.05)) << "no jump steeper than the sine's own slope";
}

TEST(Mix, EchoTailIsKeptAndSilenceAfterItTrimmed) {
    Recipe r = oneInstrument(percussive(0.05));
    r.instruments[0].echoSend = 1.0;
    r.echo = EchoSpec{0.2, 0.5, 3000, 1.0};
    r.notes = {{0.0, 0.05, 81, 1.0, 0}};
    r.tail = 5.0;
    const std::vector<float> s = renderMix(r);
    EXPECT_GT(rms(s, std::size_t(0.4 * kRate), std::size_t(0.45 * kRate)), 1e-3) << "second repeat";
    // The tail alone asks for 5 s, so a length under 4 s shows that the end was cut.
    EXPECT_LT(double(s.size()), 4.0 * kRate) << "the silent end of the tail is dropped";
}

TEST(Loop, IsExactlyItsLengthAndTailsWrapIntoTheStart) {
    Recipe r = oneInstrument(Adsr{0.01, 0.1, 1.0, 0.5});
    r.tempo = 120;
    r.loopBeats = 8;                     // 4 s
    // The note runs from 3.5 s to 4.0 s, so its whole 0.5 s release falls past the loop's end and
    // must be added to the first half second. The silence check below therefore starts at 0.6 s
    // and stops at 3.4 s.
    r.notes = {{7.0, 1.0, 57, 1.0, 0}};  // held to the very end, released across the loop point
    const std::vector<float> s = renderMix(r);
    ASSERT_EQ(s.size(), std::size_t(4 * kRate));
    EXPECT_GT(rms(s, 0, 2205), 0.1) << "the release sounds at the start";
    EXPECT_LT(rms(s, std::size_t(0.6 * kRate), std::size_t(3.4 * kRate)), 1e-4) << "silence in between";
    EXPECT_LT(std::fabs(s.front()), 2 * M_PI * 220 / kRate) << "starts on a zero crossing";
    // The bound, about 0.063, is the most a full-scale 220 Hz sine can change in one sample, so
    // the step from last sample to first may be no larger than one inside the wave.
    EXPECT_LT(std::fabs(s.front() - s.back()), 2 * M_PI * 220 / kRate) << "the seam is as smooth as the wave";
}

TEST(Loop, EchoesWrapAroundTheLoop) {
    Recipe r = oneInstrument(percussive(0.05));
    r.instruments[0].echoSend = 1.0;
    r.echo = EchoSpec{0.5, 0.5, 3000, 1.0};
    r.loopBeats = 2;
    r.notes = {{1.8, 0.05, 81, 1.0, 0}};
    const std::vector<float> s = renderMix(r);
    // First repeat at 2.3 s = 0.3 s into the loop.
    EXPECT_GT(rms(s, std::size_t(0.3 * kRate), std::size_t(0.35 * kRate)), 1e-2);
}

TEST(HalfRate, SoundsLikeTheFullRateForSoftTones) {
    Recipe r = oneInstrument(Adsr{0.02, 0.1, 0.8, 0.1});
    // Starts on even samples, which the half rate can place exactly.
    r.notes = {{0.0, 0.5, 57, 1.0, 0}, {0.4, 0.4, 64, 0.6, 0}, {0.8, 0.3, 69, 0.8, 0}};
    const std::vector<float> full = renderMix(r);
    // Only this flag changes between the two renders, so any difference comes from the rate.
    r.instruments[0].halfRate = true;
    const std::vector<float> half = renderMix(r);
    ASSERT_NEAR(double(half.size()), double(full.size()), 0.005 * kRate) << "the same length, to where the tail fades";
    double worst = 0;
    for (std::size_t i = 0; i < std::min(half.size(), full.size()); ++i)
        worst = std::max(worst, double(std::fabs(half[i] - full[i])));
    // Levels change at control rate, which in time is twice as coarse at half
    // the rate: the corner at the end of an attack is rounded a little more.
    EXPECT_LT(worst, 0.04) << "against a peak of 0.7";
    // Without this check the test would also pass if the flag were ignored.
    EXPECT_NE(half, full) << "it did render differently";
}

TEST(HalfRate, LoopsStaySeamless) {
    Recipe r = oneInstrument(Adsr{0.01, 0.1, 1.0, 0.5});
    r.instruments[0].halfRate = true;
    r.loopBeats = 2;
    // Held from 1.5 s to the loop's end at 2 s, so the release is heard only if it wraps.
    r.notes = {{1.5, 0.5, 57, 1.0, 0}};
    const std::vector<float> s = renderMix(r);
    ASSERT_EQ(s.size(), std::size_t(2 * kRate));
    EXPECT_GT(rms(s, 0, 2205), 0.1) << "the release wraps into the start";
    EXPECT_LT(std::fabs(s.front() - s.back()), 2 * M_PI * 220 / kRate);
}

TEST(Determinism, SameRecipeSameSamples) {
    Recipe r = oneInstrument();
    Layer noisy;
    noisy.wave = Wave::Noise;
    noisy.filter = FilterType::BandPass;
    noisy.cutoff = Curve({{0.0, 500}, {0.5, 4000}}, true);
    noisy.flutter = {20, 0.5};
    noisy.drift = {5, 1.0};
    r.instruments[0].layers.push_back(noisy);
    r.notes = {{0.0, 0.5, 60, 1.0, 0}, {0.25, 0.5, 67, 0.7, 0}};
    // Rendering a copy of the recipe shows that the samples depend on its values and not on which
    // object holds them.
    const rt::PcmSound a = renderPcm(r), b = renderPcm(Recipe(r));
    EXPECT_EQ(a.samples, b.samples);
    r.seed = 2;
    EXPECT_NE(renderPcm(r).samples, a.samples) << "the seed drives the noise";
}

TEST(Determinism, SharedStreamsShareTheirNoise) {
    Recipe r;
    r.highPassHz = 0;
    Layer a;
    a.wave = Wave::Noise;
    a.randomStream = 0;
    Instrument i;
    i.layers = {a};
    r.instruments = {i};
    r.notes = {{0.0, 0.2, 60, 1.0, 0}};
    const std::vector<float> single = renderMix(r);
    // Adding a float to itself doubles it exactly, so the comparison below can ask for equal
    // samples without a tolerance.
    r.instruments[0].layers.push_back(a);
    // Two copies of one noise add up to the same noise, twice as loud,
    // which the peak scaling takes back out.
    EXPECT_EQ(renderMix(r), single);
    // Only the second layer leaves the shared stream; the first still plays the same noise as
    // before.
    r.instruments[0].layers[1].randomStream = -1;
    EXPECT_NE(renderMix(r), single) << "a layer's own stream is other noise";
}

TEST(Empty, ARecipeWithoutNotesIsSilentAndShort) {
    const rt::PcmSound pcm = renderPcm(Recipe{});
    EXPECT_LE(pcm.samples.size(), 1u);
}

}  // namespace
