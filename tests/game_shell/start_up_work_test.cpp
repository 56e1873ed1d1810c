// The start-up's work in short pieces of a host's own, as the phone build
// runs it between frames: the same sounds in the same order as the frames
// make them, the music last and announced once, then the symbols; and the
// game started that way leaves its frames free of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/sounds/sounds.h"
#include "game/entry.h"
#include "game/services.h"
#include "game/sound_maker.h"
#include "game/start_up_work.h"
#include "start_up_fixtures.h"

namespace {

using startup::CountedShapes;
using startup::RecordingPlatform;

TEST(StartUpWork, SmallPiecesMakeTheSoundsAsTheFramesDoThenTheSymbols) {
    auto shapes = std::make_shared<CountedShapes>("shape", 7);
    rt::SymbolLibrary lib;
    lib.addSource(shapes);
    RecordingPlatform platform;
    int ready = 0;
    game::StartUpWork work(lib, platform, [&] { ++ready; });
    EXPECT_TRUE(game::services().musicPending);
    EXPECT_TRUE(platform.registered.empty()) << "nothing before the first piece";

    const std::size_t piece = game::SoundMaker::kFrameBudget / 16;
    int pieces = 0;
    while (!work.soundsMade() && pieces < 100000) {
        EXPECT_EQ(ready, 0) << "the music is the last sound made";
        EXPECT_EQ(shapes->built, 0u) << "the sounds come before the symbols";
        EXPECT_TRUE(work.step(piece, 2));
        ++pieces;
    }
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(game::services().musicPending);
    // A frame's work in sixteen pieces: well over the frames' count of steps.
    EXPECT_GT(pieces, 16 * 20);

    std::vector<std::string> order;
    for (const auto& [name, pcm] : platform.registered) {
        order.push_back(name);
        EXPECT_TRUE(pcm->samples == art::renderSound(name).samples) << name << " sounds as rendered at once";
    }
    EXPECT_EQ(order, game::SoundMaker::order());

    // Then two symbols a piece; the last piece says nothing is left.
    EXPECT_TRUE(work.step(piece, 2));
    EXPECT_EQ(shapes->built, 2u);
    EXPECT_TRUE(work.step(piece, 2));
    EXPECT_TRUE(work.step(piece, 2));
    EXPECT_FALSE(work.step(piece, 2));
    EXPECT_EQ(shapes->built, 7u);
    EXPECT_FALSE(work.step(piece, 2));
    EXPECT_EQ(ready, 1) << "the music is announced once";

    // Art that comes later (the phone build's room pack) is work again.
    auto late = std::make_shared<CountedShapes>("late", 3);
    lib.addSource(late);
    EXPECT_FALSE(work.step(piece, 3));
    EXPECT_EQ(late->built, 3u);
}

// The game started with its work apart: its frames make no sound, the pieces
// do, and the music then starts as it would have from the frames.
TEST(StartUpWork, TheGameStartedSoLeavesItsFramesFreeOfIt) {
    struct Apart {
        Apart() { game::setStartUpWorkApart(true); }
        ~Apart() { game::setStartUpWorkApart(false); }
    } apart;
    hosts::HeadlessPlatform platform([](const std::string&) {});
    rt::Stage stage(game::library(), 30, 1, 800, 480);
    game::start(stage, platform);
    ASSERT_NE(stage.document(), nullptr);
    EXPECT_FALSE(stage.root().hasEventListener(rt::EventType::EnterFrame, "renderSounds"));
    EXPECT_FALSE(stage.root().hasEventListener(rt::EventType::EnterFrame, "buildSymbols"));
    stage.advanceFrames(60);
    EXPECT_TRUE(game::services().musicPending) << "two seconds of frames made no music";

    auto musicLoops = [&] {
        int n = 0;
        for (const auto& [h, s] : platform.sounds())
            if (s.name == "bg" && s.loop) ++n;
        return n;
    };
    EXPECT_EQ(musicLoops(), 0);
    int pieces = 0;
    while (game::stepStartUpWork(game::SoundMaker::kFrameBudget / 16, 2) && pieces < 100000) ++pieces;
    EXPECT_FALSE(game::services().musicPending);
    EXPECT_EQ(musicLoops(), 1) << "the title's music starts once it is made";
    EXPECT_FALSE(game::stepStartUpWork(1, 1)) << "nothing is left";
}

// Started the usual way, the frames do the work and there are no pieces to step.
TEST(StartUpWork, StartedTheUsualWayThereIsNoneApart) {
    hosts::HeadlessPlatform platform([](const std::string&) {});
    rt::Stage stage(game::library(), 30, 1, 800, 480);
    game::start(stage, platform);
    EXPECT_TRUE(stage.root().hasEventListener(rt::EventType::EnterFrame, "renderSounds"));
    EXPECT_FALSE(game::stepStartUpWork(game::SoundMaker::kFrameBudget, 32));
}

}  // namespace
