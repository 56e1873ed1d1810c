// Solutions from any state, and the bound that proves them shortest.
//
// Landmarks: flags that every solution must raise, each by a move that acts
// on the room (no move between views can), that no move lowers again, and no
// two of which any single move raises together. Preconditions: further
// variables every move raising some landmark needs set, which only acting
// moves raise and none of those raises a landmark or another precondition
// (lock 4's code before its button). Every solution then makes at least as
// many acting moves as there are landmarks and preconditions; a plan that
// makes no more is a shortest one.
//
// The plan walks between views breadth first and, at each step, makes the
// nearest acting move that raises a landmark, never one that leaves the
// escape out of reach.
#pragma once

#include <functional>
#include <vector>

#include "game/solver/level_model.h"

namespace game::solver {

class LevelSearch;

struct LowerBound {
    std::vector<int> landmarks;      // variable indices
    std::vector<int> preconditions;  // variable indices
    int moves() const { return int(landmarks.size() + preconditions.size()); }
};

// The bound from a state the search started from.
LowerBound lowerBound(LevelSearch& search, const std::vector<bool>& from);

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
                  const std::function<bool(const std::vector<bool>&)>& canEscape);

// `canEscape` tells whether a state still has the escape in reach.
Plan planToEscape(const LevelModel& model, const std::vector<bool>& from, const std::vector<int>& landmarks,
                  const std::function<bool(const std::vector<bool>&)>& canEscape);

}  // namespace game::solver
