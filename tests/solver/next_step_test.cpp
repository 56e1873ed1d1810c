// The walkthrough's next step in words: on a table of states met on the way
// through the level, in the order the plan meets them (the start, after the
// key, before the lens chase, mid-board, with the last wood in hand) the
// phrase of the next move; and on states of random
// play, a step that can always be taken from where the player stands.
#include "game/solver/next_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "game/solver/level_model.h"
#include "game/solver/model_player.h"
#include "game/solver/solution_planner.h"

namespace {

using namespace game::solver;

const LevelModel& model() {
    static const LevelModel m = buildLevelModel();
    return m;
}

game::MyVarRecord recordOf(const std::vector<bool>& s) { return recordOfState(model(), s); }

bool flagSet(const ModelPlayer& p, const char* name) { return p.state()[size_t(model().vars.byName.at(name))]; }

struct Checkpoint {
    const char* name;
    // Played along the plan until this holds.
    std::function<bool(const ModelPlayer&)> reached;
    const char* step;
};

TEST(NextStep, NamesTheNextMoveAlongTheWayThroughTheLevel) {
    const Checkpoint checkpoints[] = {
        {.name = "start", .reached = [](const ModelPlayer&) { return true; }, .step = "Take the key from the side table"},
        {.name = "after the key",
         .reached = [](const ModelPlayer& p) { return flagSet(p, "key1_taken"); },
         .step = "Open the low cupboard"},
        {.name = "before the lens",
         .reached = [](const ModelPlayer& p) { return flagSet(p, "hairpin1_hitted"); },
         .step = "Keep your finger on the lens until its meter is full"},
        {.name = "mid-board",
         .reached = [](const ModelPlayer& p) { return flagSet(p, "mask2_hitted"); },
         .step = "Put a mask on the masks board"},
        {.name = "before the escape",
         .reached = [](const ModelPlayer& p) { return flagSet(p, "wood4_taken"); },
         .step = "Put a piece of wood on the woods board"},
    };
    Plan plan = planToEscape(model(), model().start, plainLandmarks(model(), model().start),
                             [](const std::vector<bool>&) { return true; });
    ASSERT_TRUE(plan.reachesEscape);
    ModelPlayer p(model());
    size_t played = 0;
    for (const Checkpoint& c : checkpoints) {
        while (!c.reached(p) && played < plan.moves.size()) p.play(model().moves[plan.moves[played++]]);
        ASSERT_TRUE(c.reached(p)) << c.name;
        EXPECT_EQ(nextStep(recordOf(p.state()), p.heldList(), p.view()), c.step) << c.name << ", in " << p.view();
    }
    while (played < plan.moves.size()) p.play(model().moves[plan.moves[played++]]);
    EXPECT_EQ(nextStep(recordOf(p.state()), p.heldList(), p.view()), "") << "escaped: no step left";
}

// From any state of random play: walking the step's way from where the player
// stands leads to where its move is open, and the move raises a flag.
TEST(NextStep, TheStepCanBeTakenFromWhereThePlayerStands) {
    std::mt19937 rng(11);
    for (int run = 0; run < 20; ++run) {
        ModelPlayer p(model());
        for (int i = 0; i < int(rng() % 300); ++i) {
            std::vector<size_t> open = p.openMoves();
            if (open.empty()) break;
            p.play(model().moves[open[rng() % open.size()]]);
        }
        if (model().goal.eval(p.state())) continue;
        PlanStep step = planStep(model(), p.state(), plainLandmarks(model(), p.state()),
                                 [](const std::vector<bool>&) { return true; });
        ASSERT_NE(step.move, SIZE_MAX) << "no step from a state of run " << run;
        ModelPlayer walker(model(), p.state());
        for (size_t m : step.walk) {
            ASSERT_TRUE(walker.open(model().moves[m])) << model().moves[m].words;
            ASSERT_TRUE(betweenViews(model().moves[m])) << model().moves[m].words;
            walker.play(model().moves[m]);
        }
        ASSERT_TRUE(walker.open(model().moves[step.move])) << model().moves[step.move].words;
        std::vector<bool> before = walker.state();
        walker.play(model().moves[step.move]);
        EXPECT_NE(walker.state(), before) << model().moves[step.move].words;
    }
}

}  // namespace
