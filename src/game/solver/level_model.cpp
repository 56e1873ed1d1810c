/*
 * Translates between the game's own terms and the solver's state, a flat list of booleans indexed
 * by the numbers that Variables hands out. A view takes up several of them: its index in views()
 * in binary, lowest bit first. stateOfPlay and recordOfState convert in opposite directions,
 * though the second brings back only the flags and the win. Both need the model whose numbering
 * the state uses.
 */
#include "level_model.h"

#include <cmath>
#include <stdexcept>

#include "game/play/view_table.h"
#include "game/solver/model_builder.h"
#include "game/solver/model_gaps.h"

namespace game::solver {

int Variables::add(const std::string& name) {
    if (byName.count(name)) throw std::logic_error("variable twice: " + name);
    // The number is the place the name is about to take in names, so it is read before the push.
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

bool betweenViews(const Move& m) {
    return m.kind == MoveKind::Turn || m.kind == MoveKind::Hotspot || m.kind == MoveKind::Back ||
           m.kind == MoveKind::Inspect || m.kind == MoveKind::CloseInspect;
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
    // Index 5, binary 101, sets bits 0 and 2 true and the others false; writing the false ones too
    // clears what the previous view left.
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
    // The bits can spell an index past the last view, and such a state gives "?".
    return index < int(views().size()) ? views()[size_t(index)].label : "?";
}

std::vector<bool> stateOfPlay(const LevelModel& model, const MyVarRecord& record,
                              const std::vector<std::string>& held, const std::string& view) {
    const Variables& vars = model.vars;
    std::vector<bool> s(size_t(vars.count()), false);
    const auto& flags = progressFlags();
    for (size_t i = 0; i < flags.size(); ++i) s[size_t(vars.flags[i])] = record.*flags[i].field;
    for (const std::string& h : held)
        if (int v = vars.heldVar(h); v >= 0) s[size_t(v)] = true;
    s[size_t(vars.won)] = record.FinalGameScore;
    const ViewRow* row = viewByLabel(view);
    // Leaving here keeps toView from throwing on an unknown label; the view and return bits stay
    // false.
    if (!row) return s;
    for (bdd::Literal l : model.toView(view)) s[size_t(l.var)] = l.value;
    // NaN has to be caught before the cast, as converting it to int is undefined.
    const ViewRow* back = std::isnan(record.cframe) ? nullptr : viewByFrame(int(record.cframe));
    if (row->kind == ViewKind::Inspect && back) {
        int index = viewIndex(back->label);
        for (size_t b = 0; b < vars.returnBits.size(); ++b) s[size_t(vars.returnBits[b])] = (index >> b) & 1;
    }
    return s;
}

MyVarRecord recordOfState(const LevelModel& model, const std::vector<bool>& state) {
    MyVarRecord r;
    const auto& flags = progressFlags();
    for (size_t i = 0; i < flags.size(); ++i) r.*flags[i].field = state[size_t(model.vars.flags[i])];
    r.FinalGameScore = state[size_t(model.vars.won)];
    return r;
}

void raisedBy(const Effects& effects, std::set<int>& up, std::set<int>& down) {
    // Both branches are collected without testing `when`, so a variable can land in both sets. The
    // sets are added to and never cleared, which lets the recursion share them.
    for (const Effect& e : effects) {
        for (bdd::Literal l : e.sets) (l.value ? up : down).insert(l.var);
        up.insert(e.mayRaise.begin(), e.mayRaise.end());
        raisedBy(e.then, up, down);
        raisedBy(e.otherwise, up, down);
    }
}

LevelModel buildLevelModel(Pace pace) {
    LevelModel m = ModelBuilder().build();
    // The hasty pace is added on top of the finished waiting model.
    if (pace == Pace::Hasty) addHastyPace(m);
    return m;
}

}  // namespace game::solver
