// The hasty pace added to a model built at the waiting pace (see
// buildLevelModel): the gap bits, and each move that passes a gap stopping
// there.
#pragma once

#include "game/solver/level_model.h"

namespace game::solver {

void addHastyPace(LevelModel& model);

}  // namespace game::solver
