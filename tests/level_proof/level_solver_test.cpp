// The solver on the level's own model, from a state late in the level (the
// whole level is searched by tools/level_solver, which takes minutes): no
// dead end among the states reachable from there, the escape reachable, and
// the solver's solution, as short as the landmarks allow, played on the real
// game (brought to that state by the same moves) to the congratulation screen.
#include <gtest/gtest.h>

#include "game/solver/level_model.h"
#include "game/solver/level_search.h"
#include "game/solver/model_player.h"
#include "game/solver/solution_planner.h"
#include "level_driver.h"

namespace {

using game::solver::LevelModel;
using game::solver::Move;

const LevelModel& model() {
    static const LevelModel m = game::solver::buildLevelModel();
    return m;
}

const LevelModel& hastyModel() {
    static const LevelModel m = game::solver::buildLevelModel(game::solver::Pace::Hasty);
    return m;
}

// The moves of a solution up to where three quarters of its acting moves are made.
std::vector<size_t> lateInTheLevel() {
    game::solver::Plan way =
        game::solver::planToEscape(model(), model().start, {}, [](const std::vector<bool>&) { return true; });
    EXPECT_TRUE(way.reachesEscape);
    std::vector<size_t> prefix;
    for (int acting = 0; acting < way.acting * 3 / 4;) {
        prefix.push_back(way.moves[prefix.size()]);
        if (!game::solver::betweenViews(model().moves[prefix.back()])) ++acting;
    }
    return prefix;
}

TEST(LevelSolver, FromLateInTheLevelNoDeadEndAndItsShortestSolutionEscapesOnTheGame) {
    std::vector<size_t> prefix = lateInTheLevel();
    game::solver::ModelPlayer player(model());
    for (size_t m : prefix) player.play(model().moves[m]);

    game::solver::LevelSearch search(model());
    search.startFrom(player.state());
    game::solver::LevelFigures f = search.figures();
    EXPECT_GT(f.reachable, 1000);
    EXPECT_EQ(f.deadEnds, 0);
    EXPECT_EQ(f.canEscape, f.reachable);
    EXPECT_GT(f.escaped, 0);
    ASSERT_GE(f.shortest, 0) << "no solution found";
    EXPECT_EQ(f.shortest, f.landmarks) << "the solution is as short as every solution must be";

    levelproof::LevelDriver game(model());
    for (size_t m : prefix) ASSERT_EQ(game.perform(model().moves[m]), "") << model().moves[m].words;
    ASSERT_EQ(game.state(), player.state());
    for (size_t m : f.solution) {
        const Move& mv = model().moves[m];
        ASSERT_EQ(game.perform(mv), "") << mv.words;
        player.play(mv);
        ASSERT_EQ(game.state(), player.state()) << "after " << mv.words;
    }
    EXPECT_TRUE(game.congratulated());
}

}  // namespace

namespace {

// The same late state at the hasty pace (its moves keep the waiting pace's
// numbers): leaving views in gaps reaches more states, and still none is a
// dead end.
TEST(LevelSolver, FromLateInTheLevelNoDeadEndAtTheHastyPace) {
    std::vector<size_t> prefix = lateInTheLevel();
    game::solver::ModelPlayer waited(model()), hurried(hastyModel());
    for (size_t m : prefix) {
        waited.play(model().moves[m]);
        hurried.play(hastyModel().moves[m]);
    }
    game::solver::LevelSearch waiting(model()), hasty(hastyModel());
    waiting.startFrom(waited.state());
    hasty.startFrom(hurried.state());
    waiting.findSolution(false);
    hasty.findSolution(false);
    game::solver::LevelFigures w = waiting.figures(), h = hasty.figures();
    EXPECT_GT(h.reachable, w.reachable);
    EXPECT_GT(h.inGap, 0);
    EXPECT_EQ(h.deadEnds, 0);
    EXPECT_EQ(h.canEscape, h.reachable);
    EXPECT_GT(h.escaped, 0);
}

}  // namespace
