#include "solution_planner.h"

#include <set>

#include "game/solver/model_player.h"

namespace game::solver {

std::vector<int> plainLandmarks(const LevelModel& model, const std::vector<bool>& from) {
    std::set<int> lowered, walkRaised;
    for (const Move& m : model.moves) {
        std::set<int> up, down;
        raisedBy(m.effects, up, down);
        lowered.insert(down.begin(), down.end());
        if (betweenViews(m)) walkRaised.insert(up.begin(), up.end());
    }
    std::vector<int> out;
    for (int v : model.vars.flags)
        if (!from[size_t(v)] && !lowered.count(v) && !walkRaised.count(v)) out.push_back(v);
    return out;
}

namespace {
struct Walked {
    std::vector<bool> state;
    size_t parent;
    size_t move;
    int depth;
};

// Every state the moves between views reach from `from`, breadth first.
std::vector<Walked> walkAround(const LevelModel& model, const std::vector<bool>& from) {
    std::vector<Walked> out{{from, SIZE_MAX, SIZE_MAX, 0}};
    std::set<std::vector<bool>> seen{from};
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t m = 0; m < model.moves.size(); ++m) {
            if (!betweenViews(model.moves[m])) continue;
            ModelPlayer p(model, out[i].state);
            if (!p.open(model.moves[m])) continue;
            p.play(model.moves[m]);
            if (seen.insert(p.state()).second) out.push_back({p.state(), i, m, out[i].depth + 1});
        }
    return out;
}

void pathTo(const std::vector<Walked>& walked, size_t i, std::vector<size_t>& moves) {
    std::vector<size_t> back;
    for (; walked[i].parent != SIZE_MAX; i = walked[i].parent) back.push_back(walked[i].move);
    moves.insert(moves.end(), back.rbegin(), back.rend());
}
}  // namespace

PlanStep planStep(const LevelModel& model, const std::vector<bool>& at, const std::vector<int>& marks,
                  const rt::Function<bool(const std::vector<bool>&)>& canEscape) {
    PlanStep step;
    std::set<int> landmarkSet(marks.begin(), marks.end());
    std::vector<Walked> walked = walkAround(model, at);
    for (size_t i = 0; i < walked.size(); ++i)
        if (model.goal.eval(walked[i].state)) {
            pathTo(walked, i, step.walk);
            step.escapes = true;
            step.after = walked[i].state;
            return step;
        }
    // The nearest acting move that raises a landmark (the one raising most of
    // them, then most flags, at that distance); without one, the nearest that
    // raises any flag.
    auto better = [](int gain, int raised, int depth, int bestGain, int bestRaised, int bestDepth) {
        if ((gain > 0) != (bestGain > 0)) return gain > 0;
        if (depth != bestDepth) return depth < bestDepth;
        if (gain != bestGain) return gain > bestGain;
        return raised > bestRaised;
    };
    int bestGain = -1, bestRaised = 0, bestDepth = 1 << 30;
    size_t bestWalk = 0;
    for (size_t i = 0; i < walked.size(); ++i)
        for (size_t m = 0; m < model.moves.size(); ++m) {
            const Move& mv = model.moves[m];
            if (betweenViews(mv) || mv.optional || !mv.guard.eval(walked[i].state)) continue;
            ModelPlayer p(model, walked[i].state);
            p.play(mv);
            if (!canEscape(p.state())) continue;
            int gain = 0, raised = 0;
            for (int v : model.vars.flags) {
                if (walked[i].state[size_t(v)] || !p.state()[size_t(v)]) continue;
                ++raised;
                if (landmarkSet.count(v)) ++gain;
            }
            if (raised == 0) continue;  // nothing gained: a lock set anew, a clue seen again
            if (step.move == SIZE_MAX || better(gain, raised, walked[i].depth, bestGain, bestRaised, bestDepth)) {
                bestGain = gain;
                bestRaised = raised;
                bestDepth = walked[i].depth;
                bestWalk = i;
                step.move = m;
                step.after = p.state();
            }
        }
    if (step.move != SIZE_MAX) pathTo(walked, bestWalk, step.walk);
    return step;
}

Plan planToEscape(const LevelModel& model, const std::vector<bool>& from, const std::vector<int>& marks,
                  const rt::Function<bool(const std::vector<bool>&)>& canEscape) {
    Plan plan;
    std::vector<bool> at = from;
    for (int n = 0; n < 1000; ++n) {
        PlanStep step = planStep(model, at, marks, canEscape);
        plan.moves.insert(plan.moves.end(), step.walk.begin(), step.walk.end());
        if (step.escapes) {
            plan.reachesEscape = true;
            return plan;
        }
        if (step.move == SIZE_MAX) return plan;  // stuck
        plan.moves.push_back(step.move);
        ++plan.acting;
        at = step.after;
    }
    return plan;
}

}  // namespace game::solver
