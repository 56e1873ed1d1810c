// The model is the game: seeded random sequences of the moves the model has
// open, played in the model and on the real game in the headless host, with
// the flags, the held icons in bar order and the view compared after every
// move. A difference names the seed, the moves so far and the variables that
// differ. The bench (bench/level_conformance) plays many more seeds.
#include <gtest/gtest.h>

#include "game/solver/level_model.h"
#include "random_moves.h"

namespace {

const game::solver::LevelModel& model() {
    static const game::solver::LevelModel m = game::solver::buildLevelModel();
    return m;
}

TEST(LevelConformance, RandomMovesLeaveModelAndGameInTheSameState) {
    int acting = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        levelproof::RandomRun run = levelproof::playRandom(model(), seed, 150);
        ASSERT_EQ(run.difference, "") << run.difference;
        acting += run.acting;
    }
    EXPECT_GT(acting, 300) << "the runs acted on the room, not only walked between views";
}

}  // namespace
