// The hasty pace added to a model built at the waiting pace (see
// buildLevelModel): gap bits, each move that passes a gap stopping there,
// and a wait that completes it.
#pragma once

#include "game/solver/level_model.h"

namespace game::solver {

void addHastyPace(LevelModel& model);

}  // namespace game::solver
