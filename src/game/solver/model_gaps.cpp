// The hasty pace, made from the waiting model's own moves: every gap a move
// passes (Effect::gap) becomes a place where the move may stop, for the
// player to leave the view mid-way, by any way the gap leaves open. The state
// keeps only that the view stands in a gap (and whether its down arrow is
// hidden): waiting a gap out is the move made in full, from the state before
// it, which the waiting pace's move already is.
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

struct Site {
    size_t move;
    GapPath path;
    bool hidesDown;
};

}  // namespace

void addHastyPace(LevelModel& m) {
    m.pace = Pace::Hasty;
    std::vector<Site> sites;
    for (size_t i = 0; i < m.moves.size(); ++i) {
        std::vector<GapPath> paths;
        GapPath at;
        findGaps(m.moves[i].effects, at, paths);
        for (const GapPath& p : paths) sites.push_back({i, p, gapAt(m.moves[i].effects, p).gapHidesDownArrow});
    }
    m.gaps = int(sites.size());
    const int inGap = m.vars.add("gap.in");
    const int downHidden = m.vars.add("gap.down_arrow_hidden");
    m.vars.gapBits = {inGap, downHidden};
    m.start.resize(size_t(m.vars.count()), false);

    const Cond noGap = !Cond::var(inGap);
    const Effect leaveGap = assign({{inGap, false}, {downHidden, false}});
    std::vector<Move> more;
    for (const Site& s : sites) {
        const Move& mv = m.moves[s.move];
        Move stop = mv;
        stop.guard = mv.guard && noGap;
        stop.effects = stopAt(mv.effects, s.path, 0, assign({{inGap, true}, {downHidden, s.hidesDown}}), noGap);
        stop.stopOf = int(s.move);
        stop.words = mv.words + ", and leave before it is over";
        stop.optional = true;
        more.push_back(std::move(stop));
    }
    // The moves of the waiting pace: those that leave the view are open in a
    // gap too (the down arrow not while it hides), the others only outside one.
    for (Move& mv : m.moves) {
        if (betweenViews(mv)) {
            if (mv.kind == MoveKind::Back) mv.guard = mv.guard && !(Cond::var(inGap) && Cond::var(downHidden));
            mv.effects.insert(mv.effects.begin(), leaveGap);
        } else {
            mv.guard = mv.guard && noGap;
        }
    }
    for (Move& mv : more) m.moves.push_back(std::move(mv));
}

Cond LevelModel::inGap() const { return vars.gapBits.empty() ? Cond::never() : Cond::var(vars.gapBits[0]); }

}  // namespace game::solver
