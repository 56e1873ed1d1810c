// A solution planned on the model, played on the real game move by move:
// the states agree after every move and the congratulation screen follows.
// The plan here is made without the symbolic search (every state taken as
// one from which the escape can be reached), so the test runs in seconds;
// the solver's own plan is replayed by tests/level_proof/level_solver_test.cpp.
#include <gtest/gtest.h>

#include <set>

#include "game/solver/level_model.h"
#include "game/solver/model_player.h"
#include "game/solver/solution_planner.h"
#include "level_driver.h"

namespace {

using game::solver::LevelModel;

const LevelModel& model() {
    static const LevelModel m = game::solver::buildLevelModel();
    return m;
}

TEST(SolutionReplay, APlannedSolutionEscapesOnTheRealGame) {
    game::solver::Plan plan =
        game::solver::planToEscape(model(), model().start, {}, [](const std::vector<bool>&) { return true; });
    ASSERT_TRUE(plan.reachesEscape) << "the plan got stuck after " << plan.moves.size() << " moves";
    game::solver::ModelPlayer player(model());
    levelproof::LevelDriver game(model());
    std::set<std::string> everHeld;
    for (size_t i = 0; i < plan.moves.size(); ++i) {
        const game::solver::Move& m = model().moves[plan.moves[i]];
        ASSERT_TRUE(player.open(m)) << i + 1 << ". " << m.words;
        ASSERT_EQ(game.perform(m), "") << i + 1 << ". " << m.words;
        player.play(m);
        ASSERT_EQ(game.state(), player.state()) << "after " << i + 1 << ". " << m.words;
        ASSERT_EQ(game.heldList(), player.heldList()) << "after " << i + 1 << ". " << m.words;
        for (const std::string& icon : game.heldList()) everHeld.insert(icon);
    }
    EXPECT_TRUE(game.congratulated());
    EXPECT_EQ(everHeld.size(), model().vars.icons.size()) << "every icon of the bar was held on the way";
    EXPECT_TRUE(game.heldList().empty()) << "every item used";
}

}  // namespace
