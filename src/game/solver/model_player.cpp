#include "model_player.h"

#include <algorithm>
#include <stdexcept>

namespace game::solver {

ModelPlayer::ModelPlayer(const LevelModel& model) : model_(model), state_(model.start) {
    for (size_t i = 0; i < model.vars.held.size(); ++i)
        if (state_[size_t(model.vars.held[i])]) held_.push_back(model.vars.icons[i]);
}

std::vector<size_t> ModelPlayer::openMoves() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < model_.moves.size(); ++i)
        if (open(model_.moves[i])) out.push_back(i);
    return out;
}

void ModelPlayer::play(const Move& move, const std::vector<bool>* observed) {
    if (!open(move)) throw std::logic_error("move not open: " + move.words);
    apply(move.effects, observed);
}

void ModelPlayer::apply(const Effects& effects, const std::vector<bool>* observed) {
    for (const Effect& e : effects) {
        if (e.when.eval(state_)) {
            for (bdd::Literal l : e.sets) set(l);
            for (int v : e.mayRaise)
                if (observed && (*observed)[size_t(v)]) set({v, true});
            apply(e.then, observed);
        } else {
            apply(e.otherwise, observed);
        }
    }
}

void ModelPlayer::set(bdd::Literal l) {
    bool before = state_[size_t(l.var)];
    state_[size_t(l.var)] = l.value;
    if (before == l.value) return;
    const auto& held = model_.vars.held;
    auto it = std::find(held.begin(), held.end(), l.var);
    if (it == held.end()) return;
    const std::string& icon = model_.vars.icons[size_t(it - held.begin())];
    if (l.value)
        held_.push_back(icon);
    else
        held_.erase(std::remove(held_.begin(), held_.end(), icon), held_.end());
}

}  // namespace game::solver
