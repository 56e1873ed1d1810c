// Prints what the symbolic search of the level finds: reachable states,
// states from which the escape is reachable, dead ends, moves never open,
// items never used, and a solution in game words with the lower bound that
// every solution meets.
//
//   level_solver [--quiet] [--verbose] [--no-solution]
#include <cstdio>
#include <cstring>
#include <string>

#include "game/solver/level_model.h"
#include "game/solver/level_search.h"

int main(int argc, char** argv) {
    bool quiet = false, verbose = false, noSolution = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quiet"))
            quiet = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else if (!std::strcmp(argv[i], "--no-solution"))
            noSolution = true;
        else {
            std::fprintf(stderr, "usage: level_solver [--quiet] [--verbose] [--no-solution]\n");
            return 2;
        }
    }
    game::solver::LevelModel model = game::solver::buildLevelModel();
    game::solver::LevelSearch search(model);
    search.findSolution(!noSolution);
    if (verbose) search.onProgress([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    game::solver::LevelFigures f = search.figures();
    std::printf("the player waits for every animation to complete between moves\n");
    std::printf("variables               %d\n", model.vars.count());
    std::printf("moves                   %zu\n", model.moves.size());
    std::printf("reachable states        %.0f\n", f.reachable);
    std::printf("escape reachable from   %.0f\n", f.canEscape);
    std::printf("dead ends               %.0f\n", f.deadEnds);
    std::printf("escaped states          %.0f\n", f.escaped);
    std::printf("moves never open        %zu\n", f.neverOpen.size());
    for (size_t m : f.neverOpen) std::printf("    %s [%s]\n", model.moves[m].words.c_str(), model.moves[m].view.c_str());
    std::printf("items never held        %zu\n", f.itemsNeverHeld.size());
    for (const std::string& i : f.itemsNeverHeld) std::printf("    %s\n", i.c_str());
    std::printf("items never used        %zu\n", f.itemsNeverUsed.size());
    for (const std::string& i : f.itemsNeverUsed) std::printf("    %s\n", i.c_str());
    if (!noSolution) {
        std::printf("every solution makes    at least %d moves on the room's objects\n", f.landmarks);
        std::printf("solution found          %d moves on the room's objects%s, and %d moves between views\n",
                    f.shortest, f.shortest == f.landmarks ? " (so a shortest one)" : "", f.steps);
    }
    std::printf("search                  %.1f s, reachable set %zu nodes\n", f.seconds, f.reachNodes);
    if (quiet) return 0;
    for (size_t i = 0; i < f.solution.size(); ++i)
        std::printf("  %3zu. %s\n", i + 1, model.moves[f.solution[i]].words.c_str());
    return 0;
}
