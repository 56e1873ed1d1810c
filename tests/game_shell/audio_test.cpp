// The music loop, the cues and the volume panel.
#include "shell_fixture.h"
#include "start_up_fixtures.h"

#include <utility>

#include "art/sounds/sounds.h"
#include "game/sound_maker.h"

namespace {

using shellfix::ShellTest;

rt::TextField* label(ShellTest&, rt::DisplayObject* knob) {
    return dynamic_cast<rt::TextField*>(knob->childByName("txt"));
}

TEST_F(ShellTest, CuesPlayOnceAtTheEffectVolumeAndUnknownNamesPlayNothing) {
    startApp();
    flow().svol = 0.25;
    flow().playSound("collect");
    EXPECT_EQ(countTrace("sound start collect volume=0.25 loop=0 handle=2"), 1u);
    flow().playSound("no such cue");
    EXPECT_EQ(flow().scm, 0);
}

TEST_F(ShellTest, KnobsStartInTheMiddleAndReachBothEnds) {
    startApp();
    auto* panel = flow().soundMc();
    rt::DisplayObject* music = panel->findPath("track_mc.slider_mc");
    EXPECT_DOUBLE_EQ(flow().soundVolume, 0.5);
    EXPECT_EQ(label(*this, music)->text(), "50");
    flow().muteFun();
    EXPECT_TRUE(flow().Pause);
    EXPECT_TRUE(flow().gameDisable);
    EXPECT_TRUE(panel->visible());
    // Drag the music knob far past its left end, then far past its right end.
    rt::Point start = music->localToGlobal({10, 10});
    stage->pointerDown(1, start);
    stage->pointerMove(1, {start.x - 500, start.y + 40});
    stage->advanceFrames(1);
    EXPECT_DOUBLE_EQ(music->x(), 0);
    EXPECT_DOUBLE_EQ(music->y(), 0) << "held at the track's top edge";
    EXPECT_DOUBLE_EQ(flow().soundVolume, 0);
    EXPECT_EQ(label(*this, music)->text(), "0");
    stage->pointerMove(1, {start.x + 500, start.y});
    stage->advanceFrames(1);
    EXPECT_DOUBLE_EQ(flow().soundVolume, 1);
    EXPECT_EQ(label(*this, music)->text(), "100");
    stage->pointerUp(1, {start.x + 500, start.y});
    stage->pointerMove(1, {start.x, start.y});
    stage->advanceFrames(2);
    EXPECT_DOUBLE_EQ(flow().soundVolume, 1) << "the release ended the drag";
    // The music playback follows at once.
    EXPECT_DOUBLE_EQ(platform->sounds().at(flow().sc).volume, 1);
    tap("gameAll.soundMc.cls");
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(flow().Pause);
}

TEST(VolumeMapping, PercentRoundsHalvesUp) {
    struct Row {
        double knob, travel;
        int percent;
    };
    const Row rows[] = {{0, 180, 0}, {180, 180, 100}, {90, 180, 50}, {0.9, 180, 1}, {0.8, 180, 0}, {300, 180, 100}};
    for (const Row& r : rows)
        EXPECT_EQ(game::VolumePanel::percentOf(game::VolumePanel::volumeAt(r.knob, r.travel)), r.percent)
            << r.knob;
    EXPECT_EQ(game::VolumePanel::percentOf(0.125), 13);
    EXPECT_EQ(game::VolumePanel::percentOf(0.005), 1);
}

TEST_F(ShellTest, TheEffectKnobChangesTheLatestCueAndLaterOnes) {
    startApp();
    flow().playSound("door");
    rt::SoundHandle first = flow().scm;
    flow().playSound("key");
    rt::SoundHandle latest = flow().scm;
    flow().soundMc()->setKnob("sound_mc", 0.2);
    EXPECT_DOUBLE_EQ(platform->sounds().at(latest).volume, 0.2);
    EXPECT_DOUBLE_EQ(platform->sounds().at(first).volume, 0.5) << "earlier cues keep their volume";
    flow().playSound("fix");
    EXPECT_DOUBLE_EQ(platform->sounds().at(flow().scm).volume, 0.2);
}

TEST_F(ShellTest, ExactlyOneMusicLoopAfterContinuingAndClosingPanels) {
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    flow().muteFun();
    back();  // the dialog over the open panel
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(musicLoops(), 0);
    tap("gameAll.exitBg.conBtn");
    EXPECT_TRUE(flow().Pause) << "the panel still holds the pause";
    EXPECT_EQ(musicLoops(), 1);
    tap("gameAll.soundMc.cls");
    flow().pauseSoundPlay();
    EXPECT_EQ(musicLoops(), 1) << "starting the loop again replaces it";
}

}  // namespace

namespace {

using startup::RecordingPlatform;

TEST(GameSounds, CuesFirstThenTheMusicEachFrameWithinTheBudgetAsTheyAlwaysSounded) {
    RecordingPlatform platform;
    game::SoundMaker maker(platform);
    int music = 0;
    maker.onMusic = [&] { ++music; };
    int steps = 0;
    for (; !maker.done() && steps < 1000; ++steps) {
        EXPECT_EQ(music, 0) << "the music is the last sound made";
        maker.step();
        EXPECT_LE(maker.lastStepCost(), game::SoundMaker::kFrameBudget) << "step " << steps;
        EXPECT_GT(maker.lastStepCost(), 0u) << "every step moves on";
    }
    EXPECT_TRUE(maker.musicMade());
    EXPECT_EQ(music, 1);
    // Well over one step: the work really is spread over frames.
    EXPECT_GT(steps, 20);
    std::vector<std::string> order;
    for (const auto& [name, pcm] : platform.registered) {
        order.push_back(name);
        EXPECT_TRUE(pcm->samples == art::renderSound(name).samples) << name << " sounds as rendered at once";
    }
    EXPECT_EQ(order, game::SoundMaker::order());
    ASSERT_EQ(order.size(), art::soundNames().size());
    EXPECT_EQ(order.back(), "bg");
}

TEST(GameSounds, ATinyBudgetIsRaisedToTheLargestPiece) {
    RecordingPlatform platform;
    game::SoundMaker maker(platform);
    maker.step(1);
    EXPECT_GT(maker.lastStepCost(), 1u);
    EXPECT_LE(maker.lastStepCost(), rt::synth::RenderJob::largestPiece());
}

TEST(GameSounds, TheStageMakesThemFromTheFirstFrameAndTellsWhenTheMusicExists) {
    rt::SymbolLibrary lib;
    rt::Stage stage(lib, 30);
    RecordingPlatform platform;
    int ready = 0;
    game::registerGameSounds(stage, platform, [&] { ++ready; });
    EXPECT_TRUE(game::services().musicPending);
    EXPECT_TRUE(platform.registered.empty()) << "nothing before the first frame";
    stage.advanceFrames(1);
    EXPECT_FALSE(platform.registered.empty()) << "the short cues come first";
    EXPECT_EQ(ready, 0);
    // A host that lost a second runs 30 frames in one step: they make one slice, not 30.
    const std::size_t made = platform.registered.size();
    stage.advanceTime(1000);
    EXPECT_LE(platform.registered.size(), made + 2) << "a slice ends at most a couple of short cues";
    EXPECT_EQ(ready, 0);
    int frames = 1;
    for (; stage.root().hasEventListener(rt::EventType::EnterFrame) && frames < 200; ++frames) stage.advanceFrames(1);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(game::services().musicPending);
    EXPECT_EQ(platform.registered.size(), art::soundNames().size());
    // Within a second and a half at 30 frames a second: before most players first touch the screen.
    EXPECT_LE(frames, 45);
    EXPECT_NE(platform.playSound("bg", 0.5, true), 0);
}

TEST_F(ShellTest, MusicMadeLateStartsOnlyIfItShouldBePlaying) {
    game::services().musicPending = true;
    startApp();
    EXPECT_EQ(musicLoops(), 0) << "asked for before it exists: it waits";
    game::services().musicPending = false;
    flow().musicReady();
    EXPECT_EQ(musicLoops(), 1);
    flow().pauseSoundStop();
    flow().musicReady();
    EXPECT_EQ(musicLoops(), 0) << "stopped music stays stopped";
    flow().pauseSoundPlay();
    EXPECT_EQ(musicLoops(), 1);
    flow().musicReady();
    EXPECT_EQ(musicLoops(), 1) << "a playing loop is not started twice";
}

}  // namespace
