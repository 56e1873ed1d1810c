// The hasty pace, made from the waiting model's own moves: every gap a move
// passes (Effect::gap) becomes a place where the move may stop, the view
// left mid-way. The gap is kept in the state (gap bits); from it the player
// may leave the view by any way the gap leaves open, or wait it out, which
// does the rest of the move. Everything else waits for no gap.
#include "game/solver/model_gaps.h"

#include <map>
#include <stdexcept>

#include "game/solver/model_builder.h"

namespace game::solver {

namespace {

// Where a gap lies in a move's effects: at each level the index in the list
// and, below the last, which branch of that effect leads on.
struct Step {
    size_t index;
    bool otherwise;
};
using GapPath = std::vector<Step>;

void findGaps(const Effects& effects, GapPath& at, std::vector<GapPath>& out) {
    for (size_t i = 0; i < effects.size(); ++i) {
        const Effect& e = effects[i];
        at.push_back({i, false});
        if (e.gap) out.push_back(at);
        findGaps(e.then, at, out);
        at.back().otherwise = true;
        findGaps(e.otherwise, at, out);
        at.pop_back();
    }
}

const Effect& gapAt(const Effects& effects, const GapPath& path) {
    const Effects* list = &effects;
    for (size_t d = 0; d + 1 < path.size(); ++d)
        list = path[d].otherwise ? &(*list)[path[d].index].otherwise : &(*list)[path[d].index].then;
    return (*list)[path.back().index];
}

Effects tail(const Effects& list, size_t after) { return Effects(list.begin() + long(after) + 1, list.end()); }

// The move as far as the gap, where the gap is entered; what follows it, at
// every level, happens only when this gap was not reached (the branches that
// pass elsewhere complete the move as it was).
Effects stopAt(const Effects& list, const GapPath& path, size_t depth, const Effect& enter, const Cond& noGap) {
    size_t i = path[depth].index;
    Effects out(list.begin(), list.begin() + long(i));
    if (depth + 1 == path.size()) {
        out.push_back(enter);
    } else {
        Effect e = list[i];
        Effects& arm = path[depth].otherwise ? e.otherwise : e.then;
        arm = stopAt(arm, path, depth + 1, enter, noGap);
        out.push_back(e);
    }
    Effects rest = tail(list, i);
    if (!rest.empty()) out.push_back(branch(noGap, rest));
    return out;
}

// What the move still does after the gap: the rest of each list it lies in,
// innermost first.
Effects afterGap(const Effects& list, const GapPath& path, size_t depth) {
    size_t i = path[depth].index;
    Effects out;
    if (depth + 1 < path.size()) {
        const Effect& e = list[i];
        out = afterGap(path[depth].otherwise ? e.otherwise : e.then, path, depth + 1);
    }
    append(out, tail(list, i));
    return out;
}

// A text that tells two continuations apart, so that gaps which go on alike
// are one gap.
void describe(const Cond& c, std::string& out) {
    switch (c.op()) {
        case Cond::Op::True: out += 'T'; return;
        case Cond::Op::False: out += 'F'; return;
        case Cond::Op::Var: out += 'v' + std::to_string(c.variable()); return;
        case Cond::Op::Not: out += '!'; break;
        case Cond::Op::And: out += '&'; break;
        case Cond::Op::Or: out += '|'; break;
    }
    out += '(';
    for (const Cond& p : c.parts()) describe(p, out), out += ',';
    out += ')';
}

void describe(const Effects& effects, std::string& out) {
    out += '[';
    for (const Effect& e : effects) {
        out += '{';
        describe(e.when, out);
        for (bdd::Literal l : e.sets) out += (l.value ? '+' : '-') + std::to_string(l.var);
        for (int v : e.mayRaise) out += '?' + std::to_string(v);
        describe(e.then, out);
        describe(e.otherwise, out);
        out += '}';
    }
    out += ']';
}

std::vector<bdd::Literal> gapLiterals(const LevelModel& m, int k) {
    std::vector<bdd::Literal> out;
    for (size_t b = 0; b < m.vars.gapBits.size(); ++b) out.push_back({m.vars.gapBits[b], bool((k >> b) & 1)});
    return out;
}

struct Site {
    size_t move;
    GapPath path;
    int gap;
};

}  // namespace

void addHastyPace(LevelModel& m) {
    m.pace = Pace::Hasty;
    // Every gap of every move, each continuation one gap.
    std::vector<Site> sites;
    std::map<std::string, int> byContinuation;
    std::vector<Effects> continuation{{}};
    std::vector<bool> hidesDown{false};
    for (size_t i = 0; i < m.moves.size(); ++i) {
        std::vector<GapPath> paths;
        GapPath at;
        findGaps(m.moves[i].effects, at, paths);
        for (const GapPath& p : paths) {
            Effects rest = afterGap(m.moves[i].effects, p, 0);
            bool down = gapAt(m.moves[i].effects, p).gapHidesDownArrow;
            std::string key = down ? "D" : "-";
            describe(rest, key);
            auto [it, fresh] = byContinuation.emplace(key, int(continuation.size()));
            if (fresh) {
                continuation.push_back(rest);
                hidesDown.push_back(down);
            }
            sites.push_back({i, p, it->second});
        }
    }
    m.gaps = int(continuation.size()) - 1;
    int bits = 0;
    while ((1 << bits) <= m.gaps) ++bits;
    for (int b = 0; b < bits; ++b) m.vars.gapBits.push_back(m.vars.add("gap.bit" + std::to_string(b)));
    m.start.resize(size_t(m.vars.count()), false);

    const Cond noGap = m.inGap(0);
    std::vector<Cond> downHidden;
    for (int k = 1; k <= m.gaps; ++k)
        if (hidesDown[size_t(k)]) downHidden.push_back(m.inGap(k));
    const Cond downShown = !Cond::anyOf(downHidden);
    const Effect leaveGap = assign(gapLiterals(m, 0));
    std::vector<Move> more;
    for (const Site& s : sites) {
        const Move& mv = m.moves[s.move];
        Move stop = mv;
        stop.guard = mv.guard && noGap;
        stop.effects = stopAt(mv.effects, s.path, 0, assign(gapLiterals(m, s.gap)), noGap);
        stop.stopsInGap = s.gap;
        stop.words = mv.words + ", and leave before it is over";
        stop.optional = true;
        more.push_back(std::move(stop));
    }
    for (int k = 1; k <= m.gaps; ++k) {
        // Named after the first move that stops in it.
        size_t first = 0;
        while (sites[first].gap != k) ++first;
        Move wait = m.moves[sites[first].move];
        wait.words = "Wait until " + wait.words + " is over";
        wait.guard = m.inGap(k);
        wait.effects = {leaveGap};
        append(wait.effects, continuation[size_t(k)]);
        wait.waitsOutGap = k;
        wait.optional = true;
        more.push_back(std::move(wait));
    }
    // The moves of the waiting pace, with the gap in mind.
    for (Move& mv : m.moves) {
        if (betweenViews(mv)) {
            // Leaving: open in any gap of its view, but the down arrow not while it hides.
            if (mv.kind == MoveKind::Back) mv.guard = mv.guard && downShown;
            mv.effects.insert(mv.effects.begin(), leaveGap);
        } else {
            mv.guard = mv.guard && noGap;
        }
    }
    for (Move& mv : more) m.moves.push_back(std::move(mv));
}

Cond LevelModel::inGap(int k) const {
    std::vector<Cond> parts;
    for (size_t b = 0; b < vars.gapBits.size(); ++b)
        parts.push_back((k >> b) & 1 ? Cond::var(vars.gapBits[b]) : !Cond::var(vars.gapBits[b]));
    return Cond::allOf(parts);
}

}  // namespace game::solver
