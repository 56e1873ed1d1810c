#include "level_search.h"

#include <chrono>

#include "game/solver/variable_order.h"

namespace game::solver {

LevelSearch::LevelSearch(const LevelModel& model) : model_(model), bdd_(model.vars.count()) {
    varAt_ = variableOrder(model);
    levelOf_.assign(varAt_.size(), 0);
    for (size_t level = 0; level < varAt_.size(); ++level) levelOf_[size_t(varAt_[level])] = int(level);
    for (const Move& m : model_.moves) guards_.push_back(cond(m.guard));
}

std::vector<bdd::Literal> LevelSearch::levels(const std::vector<bdd::Literal>& lits) const {
    std::vector<bdd::Literal> out;
    for (bdd::Literal l : lits) out.push_back({levelOf_[size_t(l.var)], l.value});
    return out;
}

bdd::Node LevelSearch::variable(int v) { return bdd_.var(levelOf_[size_t(v)]); }

bdd::Node LevelSearch::cond(const Cond& c) {
    switch (c.op()) {
        case Cond::Op::True: return bdd::True;
        case Cond::Op::False: return bdd::False;
        case Cond::Op::Var: return variable(c.variable());
        default: break;
    }
    if (auto it = condCache_.find(c.id()); it != condCache_.end()) return it->second;
    bdd::Node r;
    if (c.op() == Cond::Op::Not) {
        r = bdd_.negate(cond(c.parts()[0]));
    } else {
        bool conj = c.op() == Cond::Op::And;
        r = conj ? bdd::True : bdd::False;
        for (const Cond& p : c.parts()) r = conj ? bdd_.both(r, cond(p)) : bdd_.either(r, cond(p));
    }
    condCache_[c.id()] = r;  // the model outlives the search, so the ids stay valid
    return r;
}

bdd::Node LevelSearch::state(const std::vector<bool>& s) {
    std::vector<bdd::Literal> lits;
    for (size_t v = 0; v < s.size(); ++v) lits.push_back({int(v), bool(s[v])});
    return bdd_.cube(levels(lits));
}

bdd::Node LevelSearch::applyEffects(bdd::Node set, const Effects& effects) {
    for (const Effect& e : effects) {
        if (set == bdd::False) return set;
        bdd::Node w = cond(e.when);
        bdd::Node yes = bdd_.both(set, w), no = bdd_.both(set, bdd_.negate(w));
        if (yes != bdd::False) {
            if (!e.sets.empty()) {
                std::vector<bdd::Literal> sets = levels(e.sets);
                std::vector<int> vars;
                for (bdd::Literal l : sets) vars.push_back(l.var);
                yes = bdd_.both(bdd_.exists(yes, vars), bdd_.cube(sets));
            }
            for (int v : e.mayRaise)
                yes = bdd_.either(yes, bdd_.both(bdd_.exists(yes, {bdd::Node(levelOf_[size_t(v)])}), variable(v)));
            yes = applyEffects(yes, e.then);
        }
        if (no != bdd::False) no = applyEffects(no, e.otherwise);
        set = bdd_.either(yes, no);
    }
    return set;
}

bdd::Node LevelSearch::undoEffects(bdd::Node set, const Effects& effects) {
    for (size_t i = effects.size(); i-- > 0;) {
        const Effect& e = effects[i];
        bdd::Node yes = undoEffects(set, e.then);
        // A variable that may turn true: from false either way may be taken.
        for (size_t k = e.mayRaise.size(); k-- > 0;) {
            int level = levelOf_[size_t(e.mayRaise[k])];
            bdd::Node raised = bdd_.restrict(yes, {{level, true}});
            yes = bdd_.ite(bdd_.var(level), raised, bdd_.either(raised, bdd_.restrict(yes, {{level, false}})));
        }
        if (!e.sets.empty()) yes = bdd_.restrict(yes, levels(e.sets));
        bdd::Node no = undoEffects(set, e.otherwise);
        set = bdd_.ite(cond(e.when), yes, no);
    }
    return set;
}

bdd::Node LevelSearch::image(bdd::Node from, size_t move) {
    return applyEffects(bdd_.both(from, guards_[move]), model_.moves[move].effects);
}

bdd::Node LevelSearch::preimage(bdd::Node into, size_t move) {
    return bdd_.both(guards_[move], undoEffects(into, model_.moves[move].effects));
}

bdd::Node LevelSearch::successors(bdd::Node from) {
    bdd::Node out = bdd::False;
    for (size_t m = 0; m < model_.moves.size(); ++m) out = bdd_.either(out, image(from, m));
    return out;
}

bdd::Node LevelSearch::predecessors(bdd::Node into) {
    bdd::Node out = bdd::False;
    for (size_t m = 0; m < model_.moves.size(); ++m) out = bdd_.either(out, preimage(into, m));
    return out;
}

const std::vector<bdd::Node>& LevelSearch::layers() {
    if (!layers_.empty()) return layers_;
    bdd::Node frontier = start();
    bdd::Node seen = frontier;
    while (frontier != bdd::False) {
        layers_.push_back(frontier);
        frontier = bdd_.both(successors(frontier), bdd_.negate(seen));
        seen = bdd_.either(seen, frontier);
        if (progress_)
            progress_("layer " + std::to_string(layers_.size()) + " frontier " +
                      std::to_string(bdd_.nodeCount(frontier)) + " seen " + std::to_string(bdd_.nodeCount(seen)) +
                      " made " + std::to_string(bdd_.size()));
    }
    return layers_;
}

bdd::Node LevelSearch::reachable() {
    if (reachable_ != bdd::False) return reachable_;
    // Chaining: each move's image joins the set at once, round after round.
    bdd::Node reach = start(), before;
    int round = 0;
    do {
        before = reach;
        for (size_t m = 0; m < model_.moves.size(); ++m) reach = bdd_.either(reach, image(reach, m));
        if (progress_) {
            std::vector<int> place;
            for (int v : model_.vars.viewBits) place.push_back(levelOf_[size_t(v)]);
            for (int v : model_.vars.returnBits) place.push_back(levelOf_[size_t(v)]);
            progress_("round " + std::to_string(++round) + " reach " + std::to_string(bdd_.nodeCount(reach)) +
                      " without views " + std::to_string(bdd_.nodeCount(bdd_.exists(reach, place))) + " made " +
                      std::to_string(bdd_.size()) + " states " + std::to_string(bdd_.satCount(reach)));
        }
    } while (reach != before);
    reachable_ = reach;
    return reachable_;
}

const std::vector<bdd::Node>& LevelSearch::toGoal() {
    if (!toGoal_.empty() || escapeDone_) return toGoal_;
    bdd::Node reach = reachable();
    bdd::Node frontier = bdd_.both(goal(), reach);
    canEscape_ = frontier;
    while (frontier != bdd::False) {
        toGoal_.push_back(frontier);
        frontier = bdd_.both(bdd_.both(predecessors(frontier), reach), bdd_.negate(canEscape_));
        canEscape_ = bdd_.either(canEscape_, frontier);
    }
    escapeDone_ = true;
    return toGoal_;
}

bdd::Node LevelSearch::canEscape() {
    toGoal();
    return canEscape_;
}

std::vector<bool> LevelSearch::pick(bdd::Node set) {
    auto sat = bdd_.anySat(set);
    std::vector<bool> out(size_t(bdd_.variableCount()), false);
    if (sat)
        for (size_t v = 0; v < out.size(); ++v) out[v] = (*sat)[size_t(levelOf_[v])] == 1;
    return out;
}

// Back from a goal state in the first layer that holds one, a move at a time
// into the layer before.
std::vector<size_t> LevelSearch::shortestSolution(int& length) {
    const auto& ls = layers();
    length = -1;
    size_t k = 0;
    while (k < ls.size() && bdd_.both(ls[k], goal()) == bdd::False) ++k;
    if (k == ls.size()) return {};
    length = int(k);
    std::vector<size_t> moves(k);
    bdd::Node at = state(pick(bdd_.both(ls[k], goal())));
    for (size_t i = k; i > 0; --i) {
        for (size_t m = 0; m < model_.moves.size(); ++m) {
            bdd::Node before = bdd_.both(preimage(at, m), ls[i - 1]);
            if (before == bdd::False) continue;
            moves[i - 1] = m;
            at = state(pick(before));
            break;
        }
    }
    return moves;
}

LevelFigures LevelSearch::figures() {
    auto t0 = std::chrono::steady_clock::now();
    LevelFigures f;
    bdd::Node reach = reachable();
    f.reachable = bdd_.satCount(reach);
    bdd::Node escape = canEscape();
    f.canEscape = bdd_.satCount(escape);
    f.deadEnds = bdd_.satCount(bdd_.both(reach, bdd_.negate(escape)));
    f.escaped = bdd_.satCount(bdd_.both(reach, goal()));
    for (size_t m = 0; m < model_.moves.size(); ++m)
        if (bdd_.both(guards_[m], reach) == bdd::False) f.neverOpen.push_back(m);
    for (size_t i = 0; i < model_.vars.icons.size(); ++i) {
        const std::string& icon = model_.vars.icons[i];
        bdd::Node heldSomewhere = bdd_.both(reach, variable(model_.vars.held[i]));
        if (heldSomewhere == bdd::False) {
            f.itemsNeverHeld.push_back(icon);
            continue;
        }
        bool used = false;
        for (size_t m = 0; m < model_.moves.size() && !used; ++m) {
            const Move& mv = model_.moves[m];
            if ((mv.kind == MoveKind::Drop || mv.kind == MoveKind::Inspect) && mv.subject == icon)
                used = bdd_.both(guards_[m], reach) != bdd::False;
        }
        if (!used) f.itemsNeverUsed.push_back(icon);
    }
    if (solve_) {
        f.solution = shortestSolution(f.shortest);
        f.depth = int(layers().size());
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.nodes = bdd_.size();
    return f;
}

}  // namespace game::solver
