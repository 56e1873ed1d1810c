// Rendering in slices: whatever the budget, the slices add up to the samples
// of rendering at once, and no step spends more than it was given.
#include "runtime/synth/render_job.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "art/sounds/sounds.h"
#include "runtime/synth/renderer.h"

using rt::synth::RenderJob;

namespace {

// Steps the job with `budget` until it is done; every step must stay within
// the budget and move on.
template <typename Take>
auto renderInSteps(const rt::synth::Recipe& recipe, std::size_t budget, RenderJob::Output output, Take take) {
    RenderJob job(recipe, output);
    std::size_t steps = 0, spent = 0;
    while (!job.done()) {
        job.step(budget);
        EXPECT_LE(job.lastStepCost(), budget);
        if (job.lastStepCost() == 0) {
            ADD_FAILURE() << "a step of " << budget << " units did nothing";
            break;
        }
        spent += job.lastStepCost();
        ++steps;
    }
    EXPECT_EQ(job.spentCost(), spent);
    EXPECT_GT(steps, 0u);
    return take(job);
}

rt::PcmSound pcmInSteps(const rt::synth::Recipe& recipe, std::size_t budget) {
    return renderInSteps(recipe, budget, RenderJob::Output::Pcm, [](RenderJob& j) { return j.takePcm(); });
}

std::vector<float> mixInSteps(const rt::synth::Recipe& recipe, std::size_t budget) {
    return renderInSteps(recipe, budget, RenderJob::Output::Mix, [](RenderJob& j) { return j.takeMix(); });
}

// FNV-1a over the samples' bytes, low byte first.
std::uint64_t fingerprint(const std::vector<std::int16_t>& samples) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::int16_t s : samples)
        for (int k = 0; k < 2; ++k) {
            h ^= std::uint8_t(std::uint16_t(s) >> (8 * k));
            h *= 1099511628211ull;
        }
    return h;
}

// The game's sounds as they were rendered before they were made in slices:
// what the player hears must not change.
struct Heard {
    const char* name;
    std::size_t samples;
    std::uint64_t fingerprint;
};
constexpr Heard kHeard[] = {
    {"bg", 705600, 0xe928020c62d4c88eull},        {"Arrowsnd", 6436, 0x246198281491c6f7ull},
    {"collect", 16540, 0xc12aebb7e78741faull},    {"fix", 1862, 0xcd058bbad6fa45a9ull},
    {"door", 23695, 0xc05ea55bd700ea1bull},       {"butsound", 1209, 0x8b44c0909ee83d85ull},
    {"puzzle fix", 27851, 0x95df670246bcefbaull}, {"paper", 15579, 0x196c0b5a34e9d175ull},
    {"pour", 27119, 0x89ebf89645ba1373ull},       {"move", 21184, 0xf379ea4774af6a21ull},
    {"key", 11415, 0x7836433326482df6ull},        {"con", 66151, 0x74f84cdd6d27321cull},
};

TEST(SlicedRendering, EverySoundIsTheSameInSlicesOfAnySizeAsAtOnce) {
    const std::size_t smallest = RenderJob::largestPiece();
    for (const Heard& h : kHeard) {
        SCOPED_TRACE(h.name);
        const rt::synth::Recipe* recipe = art::soundRecipe(h.name);
        ASSERT_NE(recipe, nullptr);
        const rt::PcmSound once = rt::synth::renderPcm(*recipe);
        EXPECT_EQ(once.samples.size(), h.samples);
        EXPECT_EQ(fingerprint(once.samples), h.fingerprint) << "the sound the player hears changed";
        // The smallest budget that always moves on, an odd one, and a frame's worth.
        for (std::size_t budget : {smallest, smallest * 3 + 101, std::size_t(1) << 21}) {
            SCOPED_TRACE(budget);
            const rt::PcmSound sliced = pcmInSteps(*recipe, budget);
            EXPECT_EQ(sliced.sampleRate, once.sampleRate);
            EXPECT_EQ(sliced.channels, once.channels);
            EXPECT_TRUE(sliced.samples == once.samples);
        }
    }
}

// Every stage of a mix in one small recipe: a direct instrument, one on a
// filtered bus, one at half rate, an echo, both master filters; as a loop
// (its start moved onto a zero crossing) and as a one-shot (trimmed, faded).
rt::synth::Recipe everyStage(bool loop) {
    using namespace rt::synth;
    Recipe r;
    Layer tone;
    tone.amp = Adsr{0.01, 0.2, 0.5, 0.3};
    Layer noise = tone;
    noise.wave = Wave::Noise;
    noise.filter = FilterType::BandPass;
    noise.cutoff = Curve({{0.0, 400}, {0.3, 2000}}, true);
    Instrument direct{{tone}};
    Instrument bussed{{tone, noise}};
    bussed.busFilter = FilterType::LowPass;
    bussed.busCutoffHz = 1500;
    bussed.echoSend = 0.5;
    Instrument half{{tone}};
    half.halfRate = true;
    r.instruments = {direct, bussed, half};
    for (int i = 0; i < 6; ++i) r.notes.push_back({0.25 * i, 0.2, 57.0 + 3 * i, 0.8, i % 3});
    r.echo = EchoSpec{0.1, 0.4, 2500, 0.5};
    r.highPassHz = 40;
    r.lowPassHz = 6000;
    r.fadeOut = 0.3;              // longer than one fade slice
    if (loop) r.loopBeats = 1.8;  // an even number of samples at 22050 Hz
    return r;
}

TEST(SlicedRendering, EveryStageGivesTheSameMixInSlices) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "one-shot");
        const rt::synth::Recipe r = everyStage(loop);
        const std::vector<float> once = rt::synth::renderMix(r);
        ASSERT_GT(once.size(), 1000u);
        EXPECT_TRUE(mixInSteps(r, RenderJob::largestPiece()) == once);
        EXPECT_TRUE(pcmInSteps(r, RenderJob::largestPiece() + 7).samples == rt::synth::toInt16(once));
    }
}

TEST(SlicedRendering, ABudgetBelowTheLargestPieceNeverOverspends) {
    RenderJob job(*art::soundRecipe("collect"));
    std::size_t spent = 0;
    // Steps of 100 units move on only through the pieces that small; they stop
    // at the first bigger one and spend nothing from then on.
    for (int i = 0; i < 1000 && !job.done(); ++i) {
        job.step(100);
        EXPECT_LE(job.lastStepCost(), 100u);
        spent += job.lastStepCost();
    }
    EXPECT_FALSE(job.done());
    EXPECT_EQ(job.spentCost(), spent);
    // A budget of the largest piece finishes it, with the same samples.
    while (!job.step(RenderJob::largestPiece())) {
    }
    EXPECT_TRUE(job.takePcm().samples == art::renderSound("collect").samples);
}

TEST(SlicedRendering, AnEmptyRecipeFinishesWithNoSamples) {
    rt::synth::Recipe r;
    r.loopBeats = 0;
    EXPECT_EQ(pcmInSteps(r, RenderJob::largestPiece()).samples, rt::synth::renderPcm(r).samples);
    rt::synth::Recipe loop;
    loop.loopBeats = 1;
    loop.tempo = 60;
    EXPECT_EQ(pcmInSteps(loop, RenderJob::largestPiece()).samples.size(), 22050u) << "a silent loop of a second";
}

}  // namespace
