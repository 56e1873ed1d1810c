// Plays seeded random move sequences in the level's model and on the real
// game and prints what was played and every difference found.
//
//   bench_level_conformance [--seeds N] [--moves N] [--first SEED] [--solution] [--hasty]
// --solution plays a random share of a planned solution first in each run, so
// that the late states of the level are reached as well. --hasty plays the
// hasty pace's model: moves may stop in a gap, and the next move leaves the
// view there or waits it out.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/solver/level_model.h"
#include "game/solver/solution_planner.h"
#include "random_moves.h"

int main(int argc, char** argv) {
    unsigned seeds = 200, first = 1;
    int moves = 300;
    bool withSolution = false, hasty = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seeds") && i + 1 < argc) seeds = unsigned(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--moves") && i + 1 < argc) moves = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--first") && i + 1 < argc) first = unsigned(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--solution")) withSolution = true;
        else if (!std::strcmp(argv[i], "--hasty")) hasty = true;
        else {
            std::fprintf(stderr, "usage: bench_level_conformance [--seeds N] [--moves N] [--first SEED] [--solution] [--hasty]\n");
            return 2;
        }
    }
    using game::solver::Pace;
    game::solver::LevelModel model = game::solver::buildLevelModel(hasty ? Pace::Hasty : Pace::Waiting);
    std::vector<size_t> solution;
    if (withSolution) {
        // Planned at the waiting pace; its moves keep their places in the hasty model.
        game::solver::LevelModel waiting = game::solver::buildLevelModel();
        solution = game::solver::planToEscape(waiting, waiting.start, {}, [](const std::vector<bool>&) { return true; }).moves;
    }
    auto t0 = std::chrono::steady_clock::now();
    long played = 0, acting = 0, gaps = 0, escaped = 0, differences = 0;
    double virtualMs = 0;
    for (unsigned seed = first; seed < first + seeds; ++seed) {
        levelproof::RandomRun run = levelproof::playRandom(model, seed, moves, withSolution ? &solution : nullptr);
        played += run.moves;
        acting += run.acting;
        gaps += run.gaps;
        escaped += run.escaped;
        virtualMs += run.virtualMs;
        if (!run.difference.empty()) {
            ++differences;
            std::printf("DIFFERENCE %s\n", run.difference.c_str());
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("seeds                %u (from %u)\n", seeds, first);
    std::printf("moves played         %ld (%ld on the room's objects)\n", played, acting);
    if (hasty) std::printf("stopped in a gap      %ld\n", gaps);
    std::printf("runs that escaped    %ld\n", escaped);
    std::printf("game time played     %.0f s\n", virtualMs / 1000);
    std::printf("moves per second     %.0f\n", played / seconds);
    std::printf("differences          %ld\n", differences);
    return differences == 0 ? 0 : 1;
}
