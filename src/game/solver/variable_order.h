// An order of the model's variables for the decision diagrams: variables
// that moves read and write together are kept near each other (the FORCE
// heuristic on the moves as hyperedges), the view's bits first.
#pragma once

#include <vector>

#include "game/solver/level_model.h"

namespace game::solver {

// The variables, nearest the root first.
std::vector<int> variableOrder(const LevelModel& model);

}  // namespace game::solver
