// The symbols no screen has needed yet are built a few per display frame
// while the title shows, and the per-frame job ends itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/classes.h"
#include "start_up_fixtures.h"

namespace {

TEST(SymbolsInFrames, AFewAreBuiltEachFrameUntilNoneIsLeft) {
    auto source = std::make_shared<startup::CountedShapes>("shape", game::kSymbolsPerFrame * 3 + 5);
    rt::SymbolLibrary lib;
    lib.addSource(source);
    rt::Stage stage(lib);
    game::buildSymbolsInFrames(stage);
    EXPECT_EQ(source->built, 0u) << "nothing before the first frame";
    stage.advanceFrames(1);
    EXPECT_EQ(source->built, game::kSymbolsPerFrame);
    EXPECT_FALSE(lib.has("shape9999"));            // unknown names build nothing
    lib.find(source->nameAt(source->size() - 1));  // a screen needs one early
    stage.advanceFrames(1);
    EXPECT_EQ(source->built, 2 * game::kSymbolsPerFrame + 1);
    EXPECT_TRUE(stage.root().hasEventListener(rt::EventType::EnterFrame));
    // Six frames in one step, as a host runs them when it lost time: only the first builds.
    stage.advanceTime(200);
    EXPECT_EQ(source->built, 3 * game::kSymbolsPerFrame + 1);
    stage.advanceFrames(1);
    EXPECT_EQ(source->built, source->size());
    EXPECT_FALSE(stage.root().hasEventListener(rt::EventType::EnterFrame)) << "the job ends itself";
    stage.advanceFrames(3);
    EXPECT_EQ(lib.buildPending(0), 0u);
}

}  // namespace
