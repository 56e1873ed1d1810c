// The level model searched symbolically: sets of states as decision
// diagrams over the model's variables. A move's effects assign constants
// (under conditions), so its image needs no next-state variables: the
// assigned variables are quantified away and the constants conjoined; its
// preimage is its guard and the target set restricted by the assignments.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bdd/bdd.h"
#include "game/solver/level_model.h"

namespace game::solver {

struct LevelFigures {
    double reachable = 0;       // states reachable from the start
    double canEscape = 0;       // reachable states from which the escape is reachable
    double deadEnds = 0;        // reachable states from which it is not
    double escaped = 0;         // reachable states in which the escape has happened
    std::vector<size_t> neverOpen;          // moves open in no reachable state
    std::vector<std::string> itemsNeverUsed;  // icons held but never dropped nor inspected
    std::vector<std::string> itemsNeverHeld;
    int shortest = -1;            // moves of a shortest solution, -1 when there is none
    std::vector<size_t> solution;  // one shortest solution, as move indices
    int depth = 0;                // breadth-first layers until nothing new was reached
    double seconds = 0;
    size_t nodes = 0;  // nodes made by the diagrams
};

class LevelSearch {
public:
    explicit LevelSearch(const LevelModel& model);

    bdd::Manager& diagrams() { return bdd_; }
    const LevelModel& model() const { return model_; }

    bdd::Node cond(const Cond& c);
    bdd::Node state(const std::vector<bool>& s);
    bdd::Node start() { return state(model_.start); }
    bdd::Node goal() { return cond(model_.goal); }

    // States a move leads to from a set, and states from which it leads into one.
    bdd::Node image(bdd::Node from, size_t move);
    bdd::Node preimage(bdd::Node into, size_t move);
    bdd::Node successors(bdd::Node from);
    bdd::Node predecessors(bdd::Node into);

    // Breadth-first layers from the start: layer k holds the states first reached after k moves.
    const std::vector<bdd::Node>& layers();
    bdd::Node reachable();
    // Reachable states from which the escape can be reached.
    bdd::Node canEscape();
    // The distance layers to the escape within the reachable states:
    // toGoal()[k] holds the states k moves away from it.
    const std::vector<bdd::Node>& toGoal();
    // One state of a set as a full assignment.
    std::vector<bool> pick(bdd::Node set);

    LevelFigures figures();
    // Whether figures() looks for a shortest solution too.
    void findSolution(bool yes) { solve_ = yes; }
    // Called with a line after each layer of a search.
    void onProgress(std::function<void(const std::string&)> fn) { progress_ = std::move(fn); }

private:
    // The model's variables sit at their levels of the variable order.
    std::vector<bdd::Literal> levels(const std::vector<bdd::Literal>& lits) const;
    bdd::Node variable(int v);
    bdd::Node applyEffects(bdd::Node set, const Effects& effects);
    bdd::Node undoEffects(bdd::Node set, const Effects& effects);
    std::vector<size_t> shortestSolution(int& length);

    const LevelModel& model_;
    bdd::Manager bdd_;
    std::vector<int> varAt_;    // level -> variable
    std::vector<int> levelOf_;  // variable -> level
    std::unordered_map<const void*, bdd::Node> condCache_;
    std::vector<bdd::Node> guards_;
    std::vector<bdd::Node> layers_;
    bdd::Node reachable_ = bdd::False;
    bdd::Node canEscape_ = bdd::False;
    bool escapeDone_ = false;
    std::vector<bdd::Node> toGoal_;
    std::function<void(const std::string&)> progress_;
    bool solve_ = true;
};

}  // namespace game::solver
