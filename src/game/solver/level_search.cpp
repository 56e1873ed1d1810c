#include "level_search.h"

#include <chrono>
#include <set>

#include "game/solver/lower_bound.h"
#include "game/solver/solution_planner.h"
#include "game/solver/variable_order.h"

namespace game::solver {

LevelSearch::LevelSearch(const LevelModel& model) : model_(model), start_(model.start), bdd_(model.vars.count()) {
    varAt_ = variableOrder(model);
    levelOf_.assign(varAt_.size(), 0);
    for (size_t level = 0; level < varAt_.size(); ++level) levelOf_[size_t(varAt_[level])] = int(level);
    for (const Move& m : model_.moves) guards_.push_back(cond(m.guard));
    for (size_t m = 0; m < model_.moves.size(); ++m) {
        if (model_.moves[m].stopOf >= 0) stops_.push_back(m);
        else (betweenViews(model_.moves[m]) ? walks_ : acts_).push_back(m);
        if (model_.pace == Pace::Hasty && betweenViews(model_.moves[m])) leaving_.push_back(m);
    }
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

bool LevelSearch::contains(bdd::Node set, const std::vector<bool>& s) const {
    std::vector<bool> byLevel(s.size());
    for (size_t v = 0; v < s.size(); ++v) byLevel[size_t(levelOf_[v])] = s[v];
    return bdd_.eval(set, byLevel);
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
            for (int v : e.mayRaise) yes = bdd_.either(yes, bdd_.both(bdd_.exists(yes, std::vector<int>{levelOf_[size_t(v)]}), variable(v)));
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

void LevelSearch::report(const std::string& what, size_t k, bdd::Node set) {
    if (progress_)
        progress_(what + " " + std::to_string(k) + ": " + std::to_string(bdd_.nodeCount(set)) + " nodes, " +
                  std::to_string(bdd_.satCount(set)) + " states, " + std::to_string(bdd_.size()) + " made");
}

void LevelSearch::collect(std::vector<bdd::Node*> more) {
    if (bdd_.size() < collectAt_) return;
    std::vector<bdd::Node*> held = std::move(more);
    for (bdd::Node& n : guards_) held.push_back(&n);
    for (auto& [id, n] : condCache_) held.push_back(&n);
    held.push_back(&reachable_);
    held.push_back(&canEscape_);
    std::vector<bdd::Node> roots;
    for (bdd::Node* n : held) roots.push_back(*n);
    std::vector<bdd::Node> now = bdd_.compact(roots);
    for (size_t i = 0; i < held.size(); ++i) *held[i] = now[i];
    collectAt_ = std::max(collectAt_, bdd_.size() * 3);
}

// Chaining: each move's image joins the set at once, round after round; the
// moves between views first, until they add nothing (a walk to any view is
// then one round, not many). At the hasty pace a state in a gap is passed
// through, not kept: a move stops in its gap and a move between views
// leaves it, in one step, so the set holds the states outside a gap only.
bdd::Node LevelSearch::reachable() {
    if (reachable_ != bdd::False) return reachable_;
    reachable_ = start();
    bdd::Node before;
    size_t round = 0;
    do {
        before = reachable_;
        bdd::Node walked;
        do {
            walked = reachable_;
            for (size_t m : walks_) reachable_ = bdd_.either(reachable_, image(reachable_, m));
        } while (walked != reachable_);
        for (size_t m : acts_) reachable_ = bdd_.either(reachable_, image(reachable_, m));
        if (!stops_.empty()) reachable_ = bdd_.either(reachable_, leftInGap(reachable_));
        report("round", ++round, reachable_);
        collect({&before});
    } while (reachable_ != before);
    return reachable_;
}

// A move that stops may pass elsewhere than its gap and end in full: those
// states are not in a gap and are left out.
bdd::Node LevelSearch::gapStates(bdd::Node from) {
    bdd::Node gaps = bdd::False;
    for (size_t m : stops_) gaps = bdd_.either(gaps, image(from, m));
    return bdd_.both(gaps, cond(model_.inGap()));
}

bdd::Node LevelSearch::leavingGapInto(bdd::Node into) {
    bdd::Node gaps = bdd::False;
    for (size_t m : leaving_) gaps = bdd_.either(gaps, preimage(into, m));
    gaps = bdd_.both(gaps, cond(model_.inGap()));
    bdd::Node out = bdd::False;
    for (size_t m : stops_) out = bdd_.either(out, preimage(gaps, m));
    return out;
}

bdd::Node LevelSearch::leftInGap(bdd::Node from) {
    bdd::Node gaps = gapStates(from);
    bdd::Node out = bdd::False;
    for (size_t m : leaving_) out = bdd_.either(out, image(gaps, m));
    return out;
}

namespace {
void lowered(const Effects& effects, std::set<int>& out) {
    for (const Effect& e : effects) {
        for (bdd::Literal l : e.sets)
            if (!l.value) out.insert(l.var);
        lowered(e.then, out);
        lowered(e.otherwise, out);
    }
}
}  // namespace

// Progress: a flag no move ever lowers goes up. If every reachable state short
// of the escape has a way, within the reachable states, to a move that makes
// progress, then from any reachable state progress can be made again and
// again; flags are finite, so it ends, and where it ends is the escape: the
// escape is reachable from every reachable state. Far cheaper than chaining
// back from the escape, as progress is near everywhere.
bool LevelSearch::escapeFromEverywhere() {
    bdd::Node reach = reachable();
    std::set<int> down;
    for (const Move& m : model_.moves) lowered(m.effects, down);
    // The moves made in full are enough to show it. The hasty pace's gaps
    // aside (the reachable set holds none): from a gap the player may wait,
    // which makes the move in full from the state before it, a reachable
    // state; so the escape is reachable from the gap as it is from there.
    std::vector<size_t> full = walks_;
    full.insert(full.end(), acts_.begin(), acts_.end());
    bdd::Node ready = bdd::False;  // states where some move makes progress
    for (size_t m : full)
        for (int v : model_.vars.flags) {
            if (down.count(v)) continue;
            bdd::Node up = bdd_.both(preimage(variable(v), m), bdd_.negate(variable(v)));
            ready = bdd_.either(ready, bdd_.both(up, reach));
        }
    bdd::Node rest = bdd_.both(bdd_.both(reach, bdd_.negate(goal())), bdd_.negate(ready));
    bdd::Node before;
    size_t round = 0;
    while (rest != bdd::False) {
        before = ready;
        for (size_t m : full) ready = bdd_.either(ready, bdd_.both(preimage(ready, m), reach));
        rest = bdd_.both(rest, bdd_.negate(ready));
        report("towards progress", ++round, rest);
        collect({&before, &ready, &rest, &reach});
        if (ready == before) return false;
    }
    return true;
}

// Chaining backwards from the escape, within the reachable states (at the
// hasty pace also through a gap: stopping there and leaving the view).
bdd::Node LevelSearch::canEscape() {
    if (canEscape_ != bdd::False) return canEscape_;
    if (escapeFromEverywhere()) {
        canEscape_ = reachable();
        return canEscape_;
    }
    bdd::Node reach = reachable();
    canEscape_ = bdd_.both(goal(), reach);
    bdd::Node before;
    size_t round = 0;
    do {
        before = canEscape_;
        for (size_t m = 0; m < model_.moves.size(); ++m)
            if (model_.moves[m].stopOf < 0)
                canEscape_ = bdd_.either(canEscape_, bdd_.both(preimage(canEscape_, m), reach));
        if (!stops_.empty()) canEscape_ = bdd_.either(canEscape_, bdd_.both(leavingGapInto(canEscape_), reach));
        report("back", ++round, canEscape_);
        collect({&before, &reach});
    } while (canEscape_ != before);
    return canEscape_;
}

std::vector<bool> LevelSearch::pick(bdd::Node set) {
    auto sat = bdd_.anySat(set);
    std::vector<bool> out(size_t(bdd_.variableCount()), false);
    if (sat)
        for (size_t v = 0; v < out.size(); ++v) out[v] = (*sat)[size_t(levelOf_[v])] == 1;
    return out;
}

LevelFigures LevelSearch::figures() {
    auto t0 = std::chrono::steady_clock::now();
    LevelFigures f;
    bdd::Node reach = reachable();
    f.reachNodes = bdd_.nodeCount(reach);
    bdd::Node escape = canEscape();
    reach = reachable();  // numbers may have changed in a collection
    // The figures count the states outside a gap (see escapeFromEverywhere for those in one).
    if (!stops_.empty()) f.inGap = bdd_.satCount(gapStates(reach));
    f.reachable = bdd_.satCount(reach);
    f.canEscape = bdd_.satCount(bdd_.both(reach, escape));
    f.deadEnds = bdd_.satCount(bdd_.both(reach, bdd_.negate(escape)));
    f.escaped = bdd_.satCount(bdd_.both(reach, goal()));
    for (size_t m = 0; m < model_.moves.size(); ++m)
        if (bdd_.both(guards_[m], reach) == bdd::False) f.neverOpen.push_back(m);
    for (size_t i = 0; i < model_.vars.icons.size(); ++i) {
        const std::string& icon = model_.vars.icons[i];
        if (bdd_.both(reach, variable(model_.vars.held[i])) == bdd::False) {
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
        LowerBound bound = lowerBound(*this, start_);
        f.landmarks = bound.moves();
        const std::vector<int>& marks = bound.landmarks;
        bdd::Node escapeSet = canEscape();
        Plan plan = planToEscape(model_, start_, marks,
                                 [this, escapeSet](const std::vector<bool>& s) { return contains(escapeSet, s); });
        f.solution = plan.moves;
        f.steps = int(plan.moves.size()) - plan.acting;
        f.shortest = plan.reachesEscape ? plan.acting : -1;
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.nodes = bdd_.size();
    return f;
}

}  // namespace game::solver
