/*
 * Picks variables that each cost a separate acting move on the way to the escape, so that their
 * count bounds every solution from below. The moves' effects are read first, to learn what each
 * move raises and lowers; the search's reachable states then show which flags every escape needs.
 * A greedy pass keeps landmarks that share no move, and a last pass adds the preconditions,
 * checked against everything kept so far.
 */
#include "lower_bound.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/solver/level_search.h"

namespace game::solver {

LowerBound lowerBound(LevelSearch& search, const std::vector<bool>& from) {
    const LevelModel& model = search.model();
    std::set<int> lowered, walkRaised;
    std::vector<std::set<int>> raises(model.moves.size());
    for (size_t m = 0; m < model.moves.size(); ++m) {
        std::set<int> down;
        raisedBy(model.moves[m].effects, raises[m], down);
        lowered.insert(down.begin(), down.end());
        if (betweenViews(model.moves[m])) walkRaised.insert(raises[m].begin(), raises[m].end());
    }
    // This node number stays valid because the loops below start no reachability search, where
    // LevelSearch compacts its diagrams.
    bdd::Node won = search.diagrams().both(search.reachable(), search.goal());
    std::vector<int> candidates;
    for (int v : model.vars.flags) {
        if (from[size_t(v)] || lowered.count(v) || walkRaised.count(v)) continue;
        // True in every escaped state that can be reached.
        bdd::Node without = search.diagrams().both(won, search.diagrams().negate(search.cond(Cond::var(v))));
        if (without == bdd::False) candidates.push_back(v);
    }
    // Two candidates conflict when one move may raise both; keep a set without conflicts,
    // the least conflicting first.
    std::map<int, std::set<int>> conflicts;
    for (const auto& up : raises)
        for (int a : up)
            for (int b : up)
                if (a != b) conflicts[a].insert(b);
    // Moves raising {1,2} and {2,3} give 2 two conflicts and 1 and 3 one each, so 1 and 3 are kept
    // and 2 is dropped. Stability keeps ties in model order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int a, int b) { return conflicts[a].size() < conflicts[b].size(); });
    LowerBound bound;
    std::vector<int>& kept = bound.landmarks;
    for (int v : candidates) {
        bool free = true;
        for (int k : kept)
            if (conflicts[v].count(k)) free = false;
        if (free) kept.push_back(v);
    }
    std::sort(kept.begin(), kept.end());
    // Preconditions: needed by every move that raises some landmark.
    bdd::Manager& b = search.diagrams();
    std::set<int> taken(kept.begin(), kept.end());
    for (int p = 0; p < model.vars.count(); ++p) {
        // Lowered variables are allowed here: one that starts false and is needed true must still
        // be raised at least once.
        if (from[size_t(p)] || walkRaised.count(p) || taken.count(p)) continue;
        bool neededSomewhere = false;
        for (int landmark : kept) {
            bool byAll = true, any = false;
            for (size_t m = 0; m < model.moves.size() && byAll; ++m) {
                if (!raises[m].count(landmark)) continue;
                any = true;
                bdd::Node without = b.both(search.cond(model.moves[m].guard), b.negate(search.cond(Cond::var(p))));
                // An empty result means the guard implies p.
                byAll = without == bdd::False;
            }
            // Without any, a landmark that no move raises would pass byAll vacuously.
            if (any && byAll) neededSomewhere = true;
        }
        if (!neededSomewhere) continue;
        bool alone = true;
        for (size_t m = 0; m < model.moves.size() && alone; ++m) {
            if (!raises[m].count(p)) continue;
            for (int t : taken)
                if (raises[m].count(t)) alone = false;
        }
        if (!alone) continue;
        bound.preconditions.push_back(p);
        // Later candidates are checked against this one too, so no single move is counted twice.
        taken.insert(p);
    }
    return bound;
}

}  // namespace game::solver
