// The level model played one state at a time: which moves are open, and
// what a move does, with the held icons kept in their order of arrival as
// the bar keeps them.
#pragma once

#include <string>
#include <vector>

#include "game/solver/level_model.h"

namespace game::solver {

class ModelPlayer {
public:
    explicit ModelPlayer(const LevelModel& model);
    // From any state; the held icons are then listed in the registry's order.
    ModelPlayer(const LevelModel& model, std::vector<bool> state);

    const LevelModel& model() const { return model_; }
    const std::vector<bool>& state() const { return state_; }
    const std::vector<std::string>& heldList() const { return held_; }
    std::string view() const { return model_.viewOf(state_); }

    bool open(const Move& move) const { return move.guard.eval(state_); }
    // The indices of the moves open now.
    std::vector<size_t> openMoves() const;
    // Makes the move; throws std::logic_error when it is not open. A variable
    // the move may raise is raised when `observed` (the game's own state after
    // the move) has it set.
    void play(const Move& move, const std::vector<bool>* observed = nullptr);
    void apply(const Effects& effects, const std::vector<bool>* observed = nullptr);

private:
    void set(bdd::Literal l);
    const LevelModel& model_;
    std::vector<bool> state_;
    std::vector<std::string> held_;
};

}  // namespace game::solver
