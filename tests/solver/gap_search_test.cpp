// The search at the hasty pace on a two-view fixture: a tap whose rest
// comes after a gap, left in the gap by turning to the other view. The
// figures count only the states outside a gap, and the states the gap
// leads to are searched both ways (forward and back towards the escape).
#include <gtest/gtest.h>

#include "game/solver/level_search.h"
#include "game/solver/model_builder.h"
#include "game/solver/model_gaps.h"

namespace {

using namespace game::solver;

struct GapFixtureCase {
    const char* name;
    bool escapeNeedsTheRest;  // the escape needs what the tap does after its gap, or that it was left undone
    Pace pace;
    double reachable, canEscape, deadEnds, inGap;
};

// Views a (wall bit off) and b; the tap in a raises `begun`, passes its gap,
// then raises `rested`; it is open until `begun`. The escape is made in a.
LevelModel fixture(const GapFixtureCase& c) {
    LevelModel m;
    const int wall = m.vars.add("view.b");
    const int begun = m.vars.add("begun"), rested = m.vars.add("rested");
    m.vars.won = m.vars.add("won");
    m.vars.viewBits = {wall};
    m.vars.flags = {begun, rested, m.vars.won};
    m.start.assign(size_t(m.vars.count()), false);
    Cond inA = !Cond::var(wall), inB = Cond::var(wall);
    m.moves.push_back({MoveKind::Turn, "a", "rightbtn", "b", "", inA, {assign({{wall, true}})}});
    m.moves.push_back({MoveKind::Turn, "b", "leftbtn", "a", "", inB, {assign({{wall, false}})}});
    m.moves.push_back({MoveKind::Tap, "a", "t", "t", "", inA && !Cond::var(begun),
                       {assign({{begun, true}}), gapHere(), assign({{rested, true}})}});
    Cond ready = c.escapeNeedsTheRest ? Cond::var(rested) : Cond::var(begun) && !Cond::var(rested);
    m.moves.push_back({MoveKind::Tap, "a", "door", "door", "", inA && ready && !Cond::var(m.vars.won),
                       {assign({{m.vars.won, true}})}});
    m.goal = Cond::var(m.vars.won);
    if (c.pace == Pace::Hasty) addHastyPace(m);
    return m;
}

// States as (view, begun, rested, won). Waiting: a/b x {none, begun+rested,
// begun+rested+won}. The gap adds begun alone in a and b, and its escape.
const GapFixtureCase kCases[] = {
    {.name = "waiting, the escape after the rest", .escapeNeedsTheRest = true, .pace = Pace::Waiting,
     .reachable = 6, .canEscape = 6, .deadEnds = 0, .inGap = 0},
    {.name = "hasty, leaving in the gap strands the player", .escapeNeedsTheRest = true, .pace = Pace::Hasty,
     .reachable = 8, .canEscape = 6, .deadEnds = 2, .inGap = 1},
    {.name = "waiting, the escape only when the rest was skipped", .escapeNeedsTheRest = false,
     .pace = Pace::Waiting, .reachable = 4, .canEscape = 0, .deadEnds = 4, .inGap = 0},
    {.name = "hasty, only the gap opens the escape", .escapeNeedsTheRest = false, .pace = Pace::Hasty,
     .reachable = 8, .canEscape = 6, .deadEnds = 2, .inGap = 1},
};

void PrintTo(const GapFixtureCase& c, std::ostream* os) { *os << c.name; }

class GapSearch : public ::testing::TestWithParam<GapFixtureCase> {};

TEST_P(GapSearch, CountsTheStatesTheGapLeadsTo) {
    const GapFixtureCase& c = GetParam();
    LevelModel m = fixture(c);
    LevelSearch search(m);
    search.findSolution(false);
    LevelFigures f = search.figures();
    EXPECT_EQ(f.reachable, c.reachable);
    EXPECT_EQ(f.canEscape, c.canEscape);
    EXPECT_EQ(f.deadEnds, c.deadEnds);
    EXPECT_EQ(f.inGap, c.inGap);
    // The reachable set keeps no state in a gap.
    bdd::Manager& b = search.diagrams();
    EXPECT_EQ(b.both(search.reachable(), search.cond(m.inGap())), bdd::False);
}

INSTANTIATE_TEST_SUITE_P(Fixture, GapSearch, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

}  // namespace
