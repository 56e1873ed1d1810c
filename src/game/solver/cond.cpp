/*
 * Builds and evaluates yes/no conditions as immutable trees whose nodes are shared between copies.
 * The combining functions simplify as they build, so a constant is never left inside a larger
 * condition, and an And or Or node has at least two parts. eval and mentions then simply walk the
 * tree.
 */
#include "cond.h"

namespace game::solver {

Cond Cond::always() {
    // One node serves every call, so id() is the same wherever this constant is used.
    static const Cond c(std::make_shared<const Node>(Node{Op::True, -1, {}}));
    return c;
}

Cond Cond::never() {
    static const Cond c(std::make_shared<const Node>(Node{Op::False, -1, {}}));
    return c;
}

Cond Cond::var(int v) { return Cond(std::make_shared<const Node>(Node{Op::Var, v, {}})); }

Cond Cond::operator!() const {
    if (op() == Op::True) return never();
    if (op() == Op::False) return always();
    // A double negation gives back the inner condition itself, with its node and id.
    if (op() == Op::Not) return parts()[0];
    return Cond(std::make_shared<const Node>(Node{Op::Not, -1, {*this}}));
}

// Constants are folded away, nested conjunctions (disjunctions) flattened.
Cond Cond::allOf(const std::vector<Cond>& parts) {
    std::vector<Cond> kept;
    for (const Cond& p : parts) {
        if (p.op() == Op::False) return never();
        if (p.op() == Op::True) continue;
        if (p.op() == Op::And)
            kept.insert(kept.end(), p.parts().begin(), p.parts().end());
        else
            kept.push_back(p);
    }
    // With no parts left nothing can fail, so an empty list is true; in anyOf nothing can succeed,
    // so it is false.
    if (kept.empty()) return always();
    if (kept.size() == 1) return kept[0];
    return Cond(std::make_shared<const Node>(Node{Op::And, -1, kept}));
}

Cond Cond::anyOf(const std::vector<Cond>& parts) {
    std::vector<Cond> kept;
    for (const Cond& p : parts) {
        if (p.op() == Op::True) return always();
        if (p.op() == Op::False) continue;
        if (p.op() == Op::Or)
            kept.insert(kept.end(), p.parts().begin(), p.parts().end());
        else
            kept.push_back(p);
    }
    if (kept.empty()) return never();
    if (kept.size() == 1) return kept[0];
    return Cond(std::make_shared<const Node>(Node{Op::Or, -1, kept}));
}

bool Cond::eval(const std::vector<bool>& state) const {
    switch (op()) {
        case Op::True: return true;
        case Op::False: return false;
        // at() throws std::out_of_range when the state has no place for the variable, a negative
        // number included.
        case Op::Var: return state.at(size_t(variable()));
        case Op::Not: return !parts()[0].eval(state);
        case Op::And:
            for (const Cond& p : parts())
                if (!p.eval(state)) return false;
            return true;
        case Op::Or:
            for (const Cond& p : parts())
                if (p.eval(state)) return true;
            return false;
    }
    return false;
}

bool Cond::mentions(int v) const {
    if (op() == Op::Var) return variable() == v;
    for (const Cond& p : parts())
        if (p.mentions(v)) return true;
    return false;
}

}  // namespace game::solver
