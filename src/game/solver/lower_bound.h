// The bound that proves a solution shortest.
//
// Landmarks: flags that every solution must raise, each by a move that acts
// on the room (no move between views can), that no move lowers again, and no
// two of which any single move raises together. Preconditions: further
// variables every move raising some landmark needs set, which only acting
// moves raise and none of those raises a landmark or another precondition
// (lock 4's code before its button). Every solution then makes at least as
// many acting moves as there are landmarks and preconditions; a plan that
// makes no more is a shortest one.
#pragma once

#include <vector>

namespace game::solver {

class LevelSearch;

struct LowerBound {
    std::vector<int> landmarks;      // variable indices
    std::vector<int> preconditions;  // variable indices
    int moves() const { return int(landmarks.size() + preconditions.size()); }
};

// The bound from the state the search starts from (which it needs the
// reachable states of).
LowerBound lowerBound(LevelSearch& search, const std::vector<bool>& from);

}  // namespace game::solver
