#include "level_model.h"

#include <stdexcept>

#include "game/play/view_table.h"
#include "game/solver/model_builder.h"

namespace game::solver {

int Variables::add(const std::string& name) {
    if (byName.count(name)) throw std::logic_error("variable twice: " + name);
    byName[name] = count();
    names.push_back(name);
    return count() - 1;
}

int Variables::flag(Flag f) const {
    const auto& all = progressFlags();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].field == f) return flags[i];
    throw std::logic_error("not a progress flag");
}

int Variables::heldVar(const std::string& icon) const {
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i] == icon) return held[i];
    return -1;
}

int viewIndex(const std::string& label) {
    const auto& all = views();
    for (size_t i = 0; i < all.size(); ++i)
        if (label == all[i].label) return int(i);
    throw std::logic_error("no view " + label);
}

std::vector<bdd::Literal> LevelModel::toView(const std::string& label) const {
    int index = viewIndex(label);
    std::vector<bdd::Literal> out;
    for (size_t b = 0; b < vars.viewBits.size(); ++b) out.push_back({vars.viewBits[b], bool((index >> b) & 1)});
    return out;
}

Cond LevelModel::inView(const std::string& label) const {
    std::vector<Cond> parts;
    for (bdd::Literal l : toView(label)) parts.push_back(l.value ? Cond::var(l.var) : !Cond::var(l.var));
    return Cond::allOf(parts);
}

std::string LevelModel::viewOf(const std::vector<bool>& state) const {
    int index = 0;
    for (size_t b = 0; b < vars.viewBits.size(); ++b)
        if (state[size_t(vars.viewBits[b])]) index |= 1 << b;
    return index < int(views().size()) ? views()[size_t(index)].label : "?";
}

LevelModel buildLevelModel(Pace pace) { return ModelBuilder(pace).build(); }

}  // namespace game::solver
