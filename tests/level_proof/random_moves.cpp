/*
 * Steps a ModelPlayer and a LevelDriver through one seeded sequence of moves and ends the run at
 * the first comparison that fails. An ordinary move goes to the game first, and the state read
 * back from it is passed to the model's play. A move that stops in a gap goes to the model first,
 * because the driver needs the resulting state as its target. Moves are logged before they are
 * played, so a failure report ends with the sequence that led to it.
 */
#include "random_moves.h"

#include <random>
#include <sstream>

#include "game/solver/model_player.h"
#include "level_driver.h"

namespace levelproof {

using game::solver::LevelModel;
using game::solver::ModelPlayer;
using game::solver::Move;
using game::solver::MoveKind;

// A kind missing from this list counts as not acting: playRandom then draws it only from the pool
// of all open moves and leaves it out of run.acting.
bool acts(const Move& m) {
    return m.kind == MoveKind::Take || m.kind == MoveKind::Drop || m.kind == MoveKind::Tap ||
           m.kind == MoveKind::EnterCode || m.kind == MoveKind::Chase;
}

namespace {
// Compares by index, so both vectors must follow the order of lm.vars.names. Only the model's
// value is printed, as the game's is the opposite; an empty result means they agree.
std::string differences(const std::vector<bool>& model, const std::vector<bool>& game, const LevelModel& lm) {
    std::string out;
    for (size_t v = 0; v < model.size(); ++v)
        if (model[v] != game[v]) out += " " + lm.vars.names[v] + (model[v] ? " (model: yes)" : " (model: no)");
    return out;
}

// Whether a move that may stop in a gap passes that gap from here: the
// search counts the other ways through it as the move made in full, which the
// random player makes as such.
bool reachesGap(const ModelPlayer& from, const Move& m) {
    // A scratch player tries the move, so the caller's player stays where it is.
    ModelPlayer p(from.model(), from.state());
    p.play(m);
    return from.model().inGap().eval(p.state());
}

std::string join(const std::vector<std::string>& xs) {
    std::string s;
    for (const auto& x : xs) s += (s.empty() ? "" : ",") + x;
    return s;
}
}  // namespace

RandomRun playRandom(const LevelModel& lm, unsigned seed, int moves, const std::vector<size_t>* solution) {
    RandomRun run;
    ModelPlayer player(lm);
    LevelDriver game(lm, seed);
    std::mt19937 rng(seed);
    std::ostringstream log;
    auto fail = [&](const std::string& what) {
        run.difference = "seed " + std::to_string(seed) + ", " + what + "\n" + log.str();
        run.virtualMs = game.now();
        return run;
    };
    if (player.state() != game.state()) return fail("at the start:" + differences(player.state(), game.state(), lm));
    // The remainder is at most size - 1, so the last move of the solution is never part of the
    // prefix: with 40 moves, a draw of 85 replays the first 5.
    size_t prefix = solution && !solution->empty() ? rng() % solution->size() : 0;
    for (int i = 0; i < moves; ++i) {
        const Move* m = nullptr;
        if (size_t(i) < prefix && player.open(lm.moves[(*solution)[size_t(i)]])) {
            m = &lm.moves[(*solution)[size_t(i)]];
        } else {
            std::vector<size_t> open, acting;
            for (size_t k : player.openMoves())
                if (lm.moves[k].stopOf < 0 || reachesGap(player, lm.moves[k])) open.push_back(k);
            if (open.empty()) break;
            for (size_t k : open)
                if (acts(lm.moves[k])) acting.push_back(k);
            // The coin is tossed only when an acting move is open, and the other pool still
            // contains the acting ones. With 2 acting among 10 open moves, one of them is picked
            // with a chance of 1/2 + 1/2 * 2/10 = 0.6.
            const std::vector<size_t>& pool = !acting.empty() && rng() % 2 ? acting : open;
            m = &lm.moves[pool[rng() % pool.size()]];
        }
        log << "  " << i + 1 << ". " << m->words << " [" << m->view << " " << m->target << "]\n";
        ++run.moves;
        if (acts(*m)) ++run.acting;
        if (m->stopOf >= 0) {
            // Stopped mid-way: the game must stand in the model's gap; the next move leaves.
            // (Waiting it out is the move made in full, which the runs make too.)
            player.play(*m);
            // player has already made the move, so its state is the gap to stop in.
            std::string error = game.performStopping(*m, player.state());
            if (!error.empty()) return fail("move " + std::to_string(i + 1) + ": " + error);
            ++run.gaps;
            continue;
        }
        std::string error = game.perform(*m);
        std::vector<bool> seen = game.state();
        player.play(*m, &seen);
        if (!error.empty()) return fail("the game could not play move " + std::to_string(i + 1) + ": " + error);
        std::string diff = differences(player.state(), seen, lm);
        // Held icons are compared as ordered lists, so the same icons in a different order also
        // end the run.
        if (!diff.empty() || player.heldList() != game.heldList())
            return fail("after move " + std::to_string(i + 1) + ":" + diff + "\n  held: model " +
                        join(player.heldList()) + " / game " + join(game.heldList()));
        if (game.congratulated()) {
            run.escaped = true;
            break;
        }
    }
    run.virtualMs = game.now();
    return run;
}

}  // namespace levelproof
