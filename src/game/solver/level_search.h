// The level model searched symbolically: sets of states as decision
// diagrams over the model's variables. A move's effects assign constants
// (under conditions), so its image needs no next-state variables: the
// assigned variables are quantified away and the constants conjoined; its
// preimage is its guard and the target set restricted by the assignments.
//
// The reachable states are found by chaining: round after round, the moves
// between views until nothing new, then each other move's image joins the
// set at once. At the hasty pace a state in a gap is only passed through
// (stopping there and leaving the view is one step), so the sets hold the
// states outside a gap. From where the escape is reachable is shown by
// progress (escapeFromEverywhere), or else found by chaining back.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bdd/bdd.h"
#include "game/solver/level_model.h"

namespace game::solver {

struct LevelFigures {
    // States outside a gap (the hasty pace's gaps are counted apart, as the
    // states the moves that stop lead to from the reachable ones).
    double reachable = 0;   // states reachable from the start
    double canEscape = 0;   // reachable states from which the escape is reachable
    double deadEnds = 0;    // reachable states from which it is not
    double escaped = 0;     // reachable states in which the escape has happened
    double inGap = 0;       // reachable states in a gap, where the player may leave (the hasty pace)
    std::vector<size_t> neverOpen;            // moves open in no reachable state
    std::vector<std::string> itemsNeverUsed;  // icons held but never dropped nor inspected
    std::vector<std::string> itemsNeverHeld;
    int landmarks = 0;             // acting moves every solution makes at least
    int shortest = -1;             // acting moves of the solution found, -1 when none was
    std::vector<size_t> solution;  // that solution, every move spelled out
    int steps = 0;                 // of which moves between views
    double seconds = 0;
    size_t nodes = 0;         // diagram nodes alive at the end
    size_t reachNodes = 0;    // nodes of the reachable set
};

class LevelSearch {
public:
    explicit LevelSearch(const LevelModel& model);

    bdd::Manager& diagrams() { return bdd_; }
    const LevelModel& model() const { return model_; }

    bdd::Node cond(const Cond& c);
    bdd::Node state(const std::vector<bool>& s);
    // The search starts from the model's start, or from another state.
    void startFrom(const std::vector<bool>& s) { start_ = s; }
    bdd::Node start() { return state(start_); }
    bdd::Node goal() { return cond(model_.goal); }
    bool contains(bdd::Node set, const std::vector<bool>& s) const;

    // States a move leads to from a set, and states from which it leads into one.
    bdd::Node image(bdd::Node from, size_t move);
    bdd::Node preimage(bdd::Node into, size_t move);

    // The reachable states, and those of them from which the escape can be reached.
    bdd::Node reachable();
    bdd::Node canEscape();
    // Whether the escape is reachable from every reachable state, shown by
    // progress (see the definition); false when that does not show it.
    bool escapeFromEverywhere();
    // One state of a set as a full assignment.
    std::vector<bool> pick(bdd::Node set);

    LevelFigures figures();
    // Whether figures() looks for a shortest solution too.
    void findSolution(bool yes) { solve_ = yes; }
    // Called with a line after each layer of a search.
    void onProgress(std::function<void(const std::string&)> fn) { progress_ = std::move(fn); }

private:
    std::vector<bdd::Literal> levels(const std::vector<bdd::Literal>& lits) const;
    bdd::Node variable(int v);
    bdd::Node applyEffects(bdd::Node set, const Effects& effects);
    bdd::Node undoEffects(bdd::Node set, const Effects& effects);
    void collect(std::vector<bdd::Node*> more = {});
    void report(const std::string& what, size_t k, bdd::Node set);
    // The hasty pace: the gap states the moves that stop lead to from a set,
    // and the states reached by leaving the view in one of them.
    bdd::Node gapStates(bdd::Node from);
    bdd::Node leftInGap(bdd::Node from);
    // The states from which a move stops in a gap, and leaving the view
    // there leads into a set.
    bdd::Node leavingGapInto(bdd::Node into);

    const LevelModel& model_;
    std::vector<bool> start_;
    bdd::Manager bdd_;
    std::vector<int> varAt_;    // level -> variable
    std::vector<int> levelOf_;  // variable -> level
    std::unordered_map<const void*, bdd::Node> condCache_;
    std::vector<bdd::Node> guards_;
    std::vector<size_t> walks_;    // moves between views (made in full)
    std::vector<size_t> acts_;     // the other moves made in full
    std::vector<size_t> stops_;    // moves that stop in a gap
    std::vector<size_t> leaving_;  // moves that may leave a gap (the hasty pace)
    bdd::Node reachable_ = bdd::False;
    bdd::Node canEscape_ = bdd::False;
    std::function<void(const std::string&)> progress_;
    bool solve_ = true;
    size_t collectAt_ = 1 << 22;
};

}  // namespace game::solver
