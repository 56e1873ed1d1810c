// The symbolic image and preimage of moves checked against the model played
// one state at a time, on small random models: assignments, branches and
// variables that may turn true, over every state of a few variables.
#include "game/solver/level_search.h"

#include <gtest/gtest.h>

#include <random>

#include "game/solver/model_player.h"

namespace {

using namespace game::solver;

constexpr int kVars = 5;

class RandomModels : public ::testing::TestWithParam<unsigned> {
protected:
    std::mt19937 rng{GetParam()};
    std::vector<bool> raisedSomewhere_ = std::vector<bool>(kVars, false);

    Cond randomCond(int depth) {
        if (depth == 0 || rng() % 3 == 0) {
            Cond v = Cond::var(int(rng() % kVars));
            return rng() % 2 ? v : !v;
        }
        Cond a = randomCond(depth - 1), b = randomCond(depth - 1);
        return rng() % 2 ? a && b : a || b;
    }
    Effects randomEffects(int depth) {
        Effects out;
        for (int i = 0, n = 1 + int(rng() % 2); i < n; ++i) {
            Effect e;
            if (rng() % 2) e.when = randomCond(1);
            for (int v = 0; v < kVars; ++v)
                if (rng() % 4 == 0) e.sets.push_back({v, bool(rng() % 2)});  // each variable once at most
            // A variable the move may raise is raised at one place of it only:
            // the game is observed once, after the whole move.
            if (int v = int(rng() % kVars); rng() % 3 == 0 && !raisedSomewhere_[size_t(v)]) {
                e.mayRaise.push_back(v);
                raisedSomewhere_[size_t(v)] = true;
            }
            if (depth > 0 && rng() % 2) e.then = randomEffects(depth - 1);
            if (depth > 0 && rng() % 3 == 0) e.otherwise = randomEffects(depth - 1);
            out.push_back(e);
        }
        return out;
    }
    LevelModel randomModel() {
        LevelModel m;
        for (int v = 0; v < kVars; ++v) m.vars.flags.push_back(m.vars.add("x" + std::to_string(v)));
        m.start.assign(kVars, false);
        for (int i = 0; i < 6; ++i) {
            raisedSomewhere_.assign(kVars, false);
            m.moves.push_back({MoveKind::Tap, "", "", "", "", randomCond(2), randomEffects(2)});
        }
        return m;
    }
};

std::vector<bool> stateOf(int row) {
    std::vector<bool> s(kVars);
    for (int v = 0; v < kVars; ++v) s[size_t(v)] = (row >> v) & 1;
    return s;
}

// Every state a move may lead to from one state: the model's player, with
// each choice of the variables it may raise observed as raised or not.
std::vector<std::vector<bool>> successors(const LevelModel& m, const Move& move, const std::vector<bool>& from) {
    std::vector<std::vector<bool>> out;
    if (!move.guard.eval(from)) return out;
    for (int choice = 0; choice < (1 << kVars); ++choice) {
        ModelPlayer p(m, from);
        std::vector<bool> observed = stateOf(choice);
        p.play(move, &observed);
        out.push_back(p.state());
    }
    return out;
}

TEST_P(RandomModels, ImageAndPreimageAgreeWithPlayingEachState) {
    for (int round = 0; round < 10; ++round) {
        LevelModel m = randomModel();
        LevelSearch search(m);
        bdd::Manager& b = search.diagrams();
        for (size_t k = 0; k < m.moves.size(); ++k) {
            // A random set of states, its image and the preimage of another.
            bdd::Node from = bdd::False, into = bdd::False;
            std::vector<bool> inFrom(1 << kVars), inInto(1 << kVars);
            for (int row = 0; row < (1 << kVars); ++row) {
                if (rng() % 2) {
                    inFrom[size_t(row)] = true;
                    from = b.either(from, search.state(stateOf(row)));
                }
                if (rng() % 2) {
                    inInto[size_t(row)] = true;
                    into = b.either(into, search.state(stateOf(row)));
                }
            }
            std::vector<bool> image(1 << kVars), pre(1 << kVars);
            for (int row = 0; row < (1 << kVars); ++row)
                for (const auto& to : successors(m, m.moves[k], stateOf(row))) {
                    int t = 0;
                    for (int v = 0; v < kVars; ++v) t |= int(to[size_t(v)]) << v;
                    if (inFrom[size_t(row)]) image[size_t(t)] = true;
                    if (inInto[size_t(t)]) pre[size_t(row)] = true;
                }
            bdd::Node img = search.image(from, k), prev = search.preimage(into, k);
            for (int row = 0; row < (1 << kVars); ++row) {
                ASSERT_EQ(search.contains(img, stateOf(row)), image[size_t(row)]) << "image, move " << k << " row " << row;
                ASSERT_EQ(search.contains(prev, stateOf(row)), pre[size_t(row)]) << "preimage, move " << k << " row " << row;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomModels, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// A chain of three moves: only the last opens the goal, and a fourth move
// leads into a state from which it cannot be reached.
TEST(LevelSearch, CountsReachableStatesAndDeadEnds) {
    LevelModel m;
    for (const char* n : {"a", "b", "c", "trap"}) m.vars.flags.push_back(m.vars.add(n));
    m.vars.won = 2;
    m.start.assign(4, false);
    auto set = [](int v) {
        Effect e;
        e.sets = {{v, true}};
        return Effects{e};
    };
    m.moves.push_back({MoveKind::Tap, "", "", "", "", !Cond::var(0) && !Cond::var(3), set(0)});
    m.moves.push_back({MoveKind::Tap, "", "", "", "", Cond::var(0) && !Cond::var(1) && !Cond::var(3), set(1)});
    m.moves.push_back({MoveKind::Tap, "", "", "", "", Cond::var(1) && !Cond::var(2), set(2)});
    m.moves.push_back({MoveKind::Tap, "", "", "", "", Cond::var(0) && !Cond::var(1) && !Cond::var(3), set(3)});
    m.moves.push_back({MoveKind::Tap, "", "", "", "", Cond::var(2) && Cond::var(3), set(0)});  // never open
    m.goal = Cond::var(2);
    LevelSearch search(m);
    search.findSolution(false);
    LevelFigures f = search.figures();
    EXPECT_EQ(f.reachable, 5);  // {}, a, a+b, a+b+c, a+trap
    EXPECT_EQ(f.canEscape, 4);
    EXPECT_EQ(f.deadEnds, 1);
    EXPECT_EQ(f.escaped, 1);
    EXPECT_EQ(f.neverOpen, std::vector<size_t>{4});
}

}  // namespace
