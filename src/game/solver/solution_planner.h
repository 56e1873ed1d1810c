// Plans from any state to the escape, one acting move at a time.
//
// The plan walks between views breadth first and, at each step, makes the
// nearest acting move that raises a landmark (lower_bound.h), never one that
// leaves the escape out of reach. Needs no decision diagrams: the
// walkthrough's hints use it as it is.
#pragma once

#include <vector>

#include "game/solver/level_model.h"
#include "runtime/function.h"

namespace game::solver {

// The flags that are landmarks whatever the reachable states: false at
// `from`, raised only by acting moves, lowered by none. A plan that prefers
// them without the search's proof (the walkthrough's hints).
std::vector<int> plainLandmarks(const LevelModel& model, const std::vector<bool>& from);

struct Plan {
    std::vector<size_t> moves;  // every move, the walks between views spelled out
    int acting = 0;             // of which moves on the room's objects
    bool reachesEscape = false;
};

// One step of a plan: the walk to where the chosen acting move is made, and
// the move (SIZE_MAX when none is left); or the walk to the escape itself.
struct PlanStep {
    std::vector<size_t> walk;
    size_t move = SIZE_MAX;
    std::vector<bool> after;
    bool escapes = false;
};
PlanStep planStep(const LevelModel& model, const std::vector<bool>& at, const std::vector<int>& landmarks,
                  const rt::Function<bool(const std::vector<bool>&)>& canEscape);

// `canEscape` tells whether a state still has the escape in reach.
Plan planToEscape(const LevelModel& model, const std::vector<bool>& from, const std::vector<int>& landmarks,
                  const rt::Function<bool(const std::vector<bool>&)>& canEscape);

}  // namespace game::solver
