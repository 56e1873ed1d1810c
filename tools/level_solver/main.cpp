// Prints what the symbolic search of the level finds: reachable states,
// states from which the escape is reachable, dead ends, moves never open,
// items never used, and one shortest solution in game words.
//
//   level_solver [--pace patient|hasty|both] [--quiet] [--verbose]
#include <cstdio>
#include <cstring>
#include <string>

#include "game/solver/level_model.h"
#include "game/solver/level_search.h"

namespace {

using game::solver::LevelFigures;
using game::solver::LevelModel;
using game::solver::LevelSearch;
using game::solver::Pace;

void report(Pace pace, bool quiet, bool verbose, bool noSolution) {
    LevelModel model = game::solver::buildLevelModel(pace);
    LevelSearch search(model);
    search.findSolution(!noSolution);
    if (verbose) search.onProgress([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    LevelFigures f = search.figures();
    std::printf("== %s: %s\n", pace == Pace::Patient ? "patient" : "hasty",
                pace == Pace::Patient ? "every animation completes"
                                      : "the player may leave a view in every gap without the input lock");
    std::printf("variables               %d\n", model.vars.count());
    std::printf("moves                   %zu\n", model.moves.size());
    std::printf("reachable states        %.0f\n", f.reachable);
    std::printf("escape reachable from   %.0f\n", f.canEscape);
    std::printf("dead ends               %.0f\n", f.deadEnds);
    std::printf("escaped states          %.0f\n", f.escaped);
    std::printf("breadth-first layers    %d\n", f.depth);
    std::printf("moves never open        %zu\n", f.neverOpen.size());
    for (size_t m : f.neverOpen) std::printf("    %s [%s]\n", model.moves[m].words.c_str(), model.moves[m].view.c_str());
    std::printf("items never held        %zu\n", f.itemsNeverHeld.size());
    for (const std::string& i : f.itemsNeverHeld) std::printf("    %s\n", i.c_str());
    std::printf("items never used        %zu\n", f.itemsNeverUsed.size());
    for (const std::string& i : f.itemsNeverUsed) std::printf("    %s\n", i.c_str());
    std::printf("shortest solution       %d moves\n", f.shortest);
    std::printf("search                  %.2f s, %zu diagram nodes\n", f.seconds, f.nodes);
    if (quiet) return;
    for (size_t i = 0; i < f.solution.size(); ++i)
        std::printf("  %3zu. %s\n", i + 1, model.moves[f.solution[i]].words.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string pace = "both";
    bool quiet = false, verbose = false, noSolution = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pace") && i + 1 < argc)
            pace = argv[++i];
        else if (!std::strcmp(argv[i], "--quiet"))
            quiet = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else if (!std::strcmp(argv[i], "--no-solution"))
            noSolution = true;
        else {
            std::fprintf(stderr, "usage: level_solver [--pace patient|hasty|both] [--quiet] [--verbose]\n");
            return 2;
        }
    }
    if (pace == "patient" || pace == "both") report(Pace::Patient, quiet, verbose, noSolution);
    if (pace == "hasty" || pace == "both") report(Pace::Hasty, quiet, verbose, noSolution);
    return 0;
}
