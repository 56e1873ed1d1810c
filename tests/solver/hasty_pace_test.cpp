// The hasty pace made from the level's tables: a move stopped in its gap
// leaves undone what the animation's rest or a later hand-on would do, and
// from the gap only leaving the view is open (the down arrow not while the
// lens board's insertion hides it).
#include <gtest/gtest.h>

#include <cctype>

#include "game/solver/level_model.h"
#include "game/solver/model_player.h"
#include "game/solver/solution_planner.h"

namespace {

using namespace game::solver;

const LevelModel& waiting() {
    static const LevelModel m = buildLevelModel();
    return m;
}

const LevelModel& hasty() {
    static const LevelModel m = buildLevelModel(Pace::Hasty);
    return m;
}

int flagVar(const std::string& name) { return hasty().vars.byName.at(name); }

// The state of the planned solution just before its first move in `view`
// whose words start with `words`, and that move.
struct Before {
    std::vector<bool> state;
    size_t move = SIZE_MAX;
};

Before beforeMove(const std::string& view, const std::string& words) {
    Plan plan = planToEscape(waiting(), waiting().start, {}, [](const std::vector<bool>&) { return true; });
    ModelPlayer p(hasty());
    for (size_t i : plan.moves) {
        const Move& m = hasty().moves[i];
        if (m.view == view && m.words.rfind(words, 0) == 0) return {p.state(), i};
        p.play(m);
    }
    return {};
}

struct GapCase {
    const char* name;
    const char* view;
    const char* words;     // how the move's words begin
    const char* undone;    // the flag the full move sets and the gap leaves unset
    bool stepsBack;        // whether the gap lets the player step back (the inspect views close instead)
};

const GapCase kCases[] = {
    {.name = "clue 1 unfolds", .view = "f16", .words = "Drop the scissors", .undone = "Clue1_check", .stepsBack = true},
    {.name = "the book's page shows after a delay", .view = "f22", .words = "Tap Move7", .undone = "Clue2_check",
     .stepsBack = false},
    {.name = "the hairpin goes into the lens board", .view = "f14", .words = "Drop the hairpin1", .undone = "hairpin1_hitted",
     .stepsBack = false},
    {.name = "compartment B opens behind its cover", .view = "f8", .words = "Tap Move2", .undone = "Move_2",
     .stepsBack = true},
};

class HastyPace : public ::testing::TestWithParam<GapCase> {};

TEST_P(HastyPace, StoppingInTheGapLeavesTheRestUndone) {
    const GapCase& c = GetParam();
    Before b = beforeMove(c.view, c.words);
    ASSERT_NE(b.move, SIZE_MAX) << "the plan makes no such move";
    const Move& full = hasty().moves[b.move];
    int undone = flagVar(c.undone);

    ModelPlayer made(hasty(), b.state);
    made.play(full);
    EXPECT_FALSE(hasty().inGap().eval(made.state()));
    EXPECT_TRUE(made.state()[size_t(undone)]) << full.words;

    bool stopped = false;
    for (size_t k = 0; k < hasty().moves.size(); ++k) {
        const Move& stop = hasty().moves[k];
        if (stop.stopOf != int(b.move) || !stop.guard.eval(b.state)) continue;
        ModelPlayer p(hasty(), b.state);
        p.play(stop);
        if (!hasty().inGap().eval(p.state())) continue;  // passes elsewhere from here
        stopped = true;
        EXPECT_FALSE(p.state()[size_t(undone)]) << stop.words;
        bool back = false;
        EXPECT_FALSE(p.openMoves().empty()) << "no way out of the gap of " << stop.words;
        for (size_t open : p.openMoves()) {
            const Move& m = hasty().moves[open];
            EXPECT_TRUE(betweenViews(m)) << m.words << " is open in the gap of " << stop.words;
            back = back || m.kind == MoveKind::Back;
        }
        EXPECT_EQ(back, c.stepsBack) << stop.words;
    }
    EXPECT_TRUE(stopped) << "no move stops in a gap of " << full.words;
}

INSTANTIATE_TEST_SUITE_P(Gaps, HastyPace, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// At the waiting pace nothing stops in a gap and no state is in one.
TEST(HastyPace, TheWaitingPaceHasNoGapMoves) {
    for (const Move& m : waiting().moves) EXPECT_LT(m.stopOf, 0) << m.words;
    EXPECT_FALSE(waiting().inGap().eval(waiting().start));
    EXPECT_GT(hasty().gaps, 0);
}

}  // namespace
