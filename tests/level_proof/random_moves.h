// Seeded random sequences of the model's open moves, played in the model and
// on the real game, compared after every move. Shared by the conformance test
// and its bench.
#pragma once

#include <string>

#include "game/solver/level_model.h"

namespace levelproof {

struct RandomRun {
    int moves = 0;          // moves played in both
    int acting = 0;         // of which moves on the room's objects
    bool escaped = false;   // the congratulation screen was reached
    int gaps = 0;           // moves stopped in a gap (the hasty pace)
    double virtualMs = 0;   // game time played
    std::string difference;  // the first difference, "" when none
};

// Plays up to `moves` moves from seed `seed`; half the time, when one is
// open, a move that acts on the room rather than one between views. With a
// solution, a random share of it is played first so that late states are
// reached too (those moves count among the `moves`).
RandomRun playRandom(const game::solver::LevelModel& model, unsigned seed, int moves,
                     const std::vector<size_t>* solution = nullptr);

// Whether a move acts on the room's objects rather than going between views.
bool acts(const game::solver::Move& m);

}  // namespace levelproof
