#include "next_step.h"

#include "game/solver/level_model.h"
#include "game/solver/solution_planner.h"
#include "game/solver/step_phrases.h"

namespace game::solver {

std::string nextStep(const MyVarRecord& record, const std::vector<std::string>& held, const std::string& view) {
    static const LevelModel model = buildLevelModel();
    std::vector<bool> at = stateOfPlay(model, record, held, view);
    if (model.goal.eval(at)) return "";
    PlanStep step = planStep(model, at, plainLandmarks(model, at), [](const std::vector<bool>&) { return true; });
    return step.move == SIZE_MAX ? "" : stepPhrase(model.moves[step.move]);
}

}  // namespace game::solver
