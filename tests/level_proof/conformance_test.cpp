// The model is the game: seeded random sequences of the moves the model has
// open, played in the model and on the real game in the headless host, with
// the flags, the held icons in bar order and the view compared after every
// move. A difference names the seed, the moves so far and the variables that
// differ. The bench (bench/level_conformance) plays many more seeds.
#include <gtest/gtest.h>

#include "game/solver/level_model.h"
#include "game/solver/solution_planner.h"
#include "random_moves.h"

namespace {

// The sanitizer build plays the game some twenty times slower: a smaller share there.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned kSeeds = 2;
constexpr int kMoves = 100;
#else
constexpr unsigned kSeeds = 4;
constexpr int kMoves = 120;
#endif

const game::solver::LevelModel& model() {
    static const game::solver::LevelModel m = game::solver::buildLevelModel();
    return m;
}

// Half the runs start from a random point along a planned solution, so that
// the late states of the level are compared too.
TEST(LevelConformance, RandomMovesLeaveModelAndGameInTheSameState) {
    game::solver::Plan plan = game::solver::planToEscape(model(), model().start, {},
                                                         [](const std::vector<bool>&) { return true; });
    ASSERT_TRUE(plan.reachesEscape);
    int acting = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        levelproof::RandomRun run = levelproof::playRandom(model(), seed, kMoves, seed % 2 ? nullptr : &plan.moves);
        ASSERT_EQ(run.difference, "") << run.difference;
        acting += run.acting;
    }
    EXPECT_GT(acting, int(kSeeds) * kMoves / 5) << "the runs acted on the room, not only walked between views";
}

// The hasty pace: moves also stop in the gaps the model finds (the frame
// before an animation rests, a hand-on on a timer), where the game must stand
// in the same state with the input lock free, and the next move leaves the
// view there.
TEST(LevelConformance, LeavingViewsInTheirGapsLeavesModelAndGameInTheSameState) {
    static const game::solver::LevelModel hasty = game::solver::buildLevelModel(game::solver::Pace::Hasty);
    game::solver::Plan plan = game::solver::planToEscape(model(), model().start, {},
                                                         [](const std::vector<bool>&) { return true; });
    ASSERT_TRUE(plan.reachesEscape);
    int gaps = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        // The planned moves keep their places in the hasty model.
        levelproof::RandomRun run = levelproof::playRandom(hasty, seed, kMoves, seed % 2 ? nullptr : &plan.moves);
        ASSERT_EQ(run.difference, "") << run.difference;
        gaps += run.gaps;
    }
    EXPECT_GT(gaps, 0) << "the runs stopped in some gap";
}

}  // namespace
