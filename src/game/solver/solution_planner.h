// Solutions from any state, and the bound that proves them shortest.
//
// Landmarks: flags that every solution must raise, each by a move that acts
// on the room (no move between views can), that no move lowers again, and no
// two of which any single move raises together. Every solution then makes at
// least as many acting moves as there are landmarks; a plan that makes no
// more is a shortest one.
//
// The plan walks between views breadth first and, at each step, makes the
// acting move that raises the most landmarks (then the one nearest), never
// one that leaves the escape out of reach.
#pragma once

#include <functional>
#include <vector>

#include "game/solver/level_model.h"

namespace game::solver {

class LevelSearch;

// The landmarks, as variable indices; needs the reachable states.
std::vector<int> landmarks(LevelSearch& search);

struct Plan {
    std::vector<size_t> moves;  // every move, the walks between views spelled out
    int acting = 0;             // of which moves on the room's objects
    bool reachesEscape = false;
};

// `canEscape` tells whether a state still has the escape in reach.
Plan planToEscape(const LevelModel& model, const std::vector<bool>& from, const std::vector<int>& landmarks,
                  const std::function<bool(const std::vector<bool>&)>& canEscape);

}  // namespace game::solver
