// Prints what the symbolic search of the level finds, at each pace: reachable
// states, states from which the escape is reachable, dead ends, moves never
// open, items never used, and a solution with the lower bound that every
// solution meets (in game words at the waiting pace).
//
//   level_solver [--mode waiting|hasty|both] [--quiet] [--verbose] [--no-solution]
#include <cstdio>
#include <cstring>
#include <string>

#include "game/solver/level_model.h"
#include "game/solver/level_search.h"

namespace {

using game::solver::Pace;

// Everything is off by default, so a plain run prints the full report with a solution and no
// progress lines.
struct Options {
    bool quiet = false, verbose = false, noSolution = false;
};

// Builds the model for one pace, searches it and prints the report. The search is configured
// through findSolution() and onProgress() before figures() is asked for the results, and the model
// has to outlive the printing because the results refer to its moves by index.
void run(Pace pace, const Options& o) {
    game::solver::LevelModel model = game::solver::buildLevelModel(pace);
    game::solver::LevelSearch search(model);
    search.findSolution(!o.noSolution);
    // Progress goes to stderr, so stdout carries the report alone and can be redirected or
    // compared.
    if (o.verbose) search.onProgress([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    if (pace == Pace::Waiting)
        std::printf("the player waits for every animation to complete between moves\n");
    else
        std::printf("the player also leaves the view in every gap that holds no input lock\n");
    std::printf("variables               %d\n", model.vars.count());
    std::printf("moves                   %zu\n", model.moves.size());
    if (pace == Pace::Hasty) std::printf("moves stopping in gaps  %d\n", model.gaps);
    // Pushes the model's size out before the call to figures(), so that it shows up even when
    // stdout is a pipe or a file and is buffered.
    std::fflush(stdout);
    game::solver::LevelFigures f = search.figures();
    // The state counts are floating point, printed with no decimals.
    std::printf("reachable states        %.0f\n", f.reachable);
    if (pace == Pace::Hasty) std::printf("and states in a gap     %.0f\n", f.inGap);
    std::printf("escape reachable from   %.0f\n", f.canEscape);
    std::printf("dead ends               %.0f\n", f.deadEnds);
    std::printf("escaped states          %.0f\n", f.escaped);
    std::printf("moves never open        %zu\n", f.neverOpen.size());
    // At the hasty pace optional moves are left out of this list though the count above includes
    // them, so the list can be shorter than the count.
    for (size_t m : f.neverOpen)
        if (pace == Pace::Waiting || !model.moves[m].optional)
            std::printf("    %s [%s]\n", model.moves[m].words.c_str(), model.moves[m].view.c_str());
    std::printf("items never held        %zu\n", f.itemsNeverHeld.size());
    for (const std::string& i : f.itemsNeverHeld) std::printf("    %s\n", i.c_str());
    std::printf("items never used        %zu\n", f.itemsNeverUsed.size());
    for (const std::string& i : f.itemsNeverUsed) std::printf("    %s\n", i.c_str());
    if (!o.noSolution) {
        std::printf("every solution makes    at least %d moves on the room's objects\n", f.landmarks);
        // landmarks is a lower bound for every solution, so a solution of equal length can't be
        // beaten: with a bound of 40, one of 40 moves is a shortest one, while one of 42 leaves
        // the question open.
        std::printf("solution found          %d moves on the room's objects%s, and %d moves between views\n",
                    f.shortest, f.shortest == f.landmarks ? " (so a shortest one)" : "", f.steps);
    }
    std::printf("search                  %.1f s, reachable set %zu nodes\n", f.seconds, f.reachNodes);
    // The step list is printed at the waiting pace alone, and --quiet drops it there too.
    if (o.quiet || pace != Pace::Waiting) return;
    for (size_t i = 0; i < f.solution.size(); ++i)
        std::printf("  %3zu. %s\n", i + 1, model.moves[f.solution[i]].words.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string mode = "both";
    // A later --mode replaces an earlier one. When --mode is the last argument it has no value,
    // fails the i + 1 < argc test and falls to the final branch like an unknown word.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quiet"))
            o.quiet = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            o.verbose = true;
        else if (!std::strcmp(argv[i], "--no-solution"))
            o.noSolution = true;
        else if (!std::strcmp(argv[i], "--mode") && i + 1 < argc)
            mode = argv[++i];
        else
            mode = "";
        // The empty mode set above matches none of the three names, so one test catches both
        // unknown options and bad mode values, before a search has begun.
        if (mode != "waiting" && mode != "hasty" && mode != "both") {
            std::fprintf(stderr, "usage: level_solver [--mode waiting|hasty|both] [--quiet] [--verbose] [--no-solution]\n");
            return 2;
        }
    }
    if (mode != "hasty") run(Pace::Waiting, o);
    if (mode == "both") std::printf("\n");
    if (mode != "waiting") run(Pace::Hasty, o);
    return 0;
}
