/*
 * After an event that leaves the game in a new view, waits for it to stand still, takes a
 * snapshot, goes out and back in, and takes the second. All of it is played as runner lines
 * between beginStep() and endStep(), so the trip forms one step of the session. rest() records the
 * view it ends in as checked, including those passed on the way, so standing there does not start
 * another check.
 */
#include "restoration_check.h"

#include "game/play/game_screen.h"
#include "invariants.h"
#include "motion.h"
#include "restoration.h"

namespace randomplay {

namespace {
// A view is at rest once it has stood still this long; one that does not
// within the longest wait is not checked.
constexpr int kRestFrames = 30;
constexpr int kLongestWaitFrames = 300;
}  // namespace

bool RestorationCheck::afterEvent() {
    game::GameScreen* gs = run_->session().games();
    if (!gs || !surfacesShowing(run_->session()).empty() || gs->currentView() == checked_) return true;
    run_->beginStep();
    bool ok = check();
    run_->endStep();
    return ok;
}

bool RestorationCheck::check() {
    bool clean = run_->enteredCleanly();
    std::string view;
    if (!rest(view)) return run_->breaks().empty();
    // A view not entered cleanly is left and entered once more first, so that the entry picture
    // also shows it freshly entered.
    if (!clean && !leaveAndReturn(view)) return run_->breaks().empty();
    int n = ++count_;
    if (!run_->play("snapshot " + entryPictureName(n, view) + "\n")) return false;
    if (!leaveAndReturn(view)) return run_->breaks().empty();
    if (!run_->play("snapshot " + backPictureName(n, view) + "\n")) return false;
    ++stats_->entriesChecked;
    return true;
}

bool RestorationCheck::rest(std::string& view) {
    int still = 0;
    std::vector<double> row, rowBefore;
    for (int f = 0; f < kLongestWaitFrames && still < kRestFrames; ++f) {
        // The bar's row scrolls frame by frame, on to its bound, with no tween.
        row = barRow(run_->session());
        // Any movement starts the count again. With an empty bar and a still view, 30 passes need
        // 29 one-frame waits, as the last pass plays none.
        still = viewAtRest(run_->session()) && row == rowBefore ? still + 1 : 0;
        rowBefore = row;
        if (still < kRestFrames && !run_->play(std::string("wait 1f\n"))) return false;
    }
    game::GameScreen* gs = run_->session().games();
    if (!gs) return false;
    view = checked_ = gs->currentView();
    if (still >= kRestFrames) return true;
    if (surfacesShowing(run_->session()).empty()) {
        ++stats_->neverAtRest;
        // Every animation of a view ends: one that plays on never lets it rest.
        std::string moving;
        for (const std::string& m : whatMoves(run_->session())) moving += (moving.empty() ? "" : ", ") + m;
        if (!moving.empty()) run_->noteDifference("restoration: " + view + " never comes to rest: " + moving + " play on");
    }
    return false;
}

bool RestorationCheck::leaveAndReturn(const std::string& view) {
    // Must be asked before the tap, because it judges the view now showing.
    if (!wayBackWillBeOpen(run_->session())) {
        ++stats_->noWayBack;
        return false;
    }
    std::optional<std::string> out = wayOut(run_->session(), *rng_);
    if (!out) {
        ++stats_->noWayOut;
        return false;
    }
    std::string there;
    if (!run_->play(*out) || !rest(there)) return false;
    // If the tap out left the same view showing, there is nothing to come back from, and this
    // counts as no way back.
    std::optional<std::string> back = there == view ? std::nullopt : wayBackInto(run_->session(), view, *rng_);
    if (!back) {
        ++stats_->noWayBack;
        return false;
    }
    std::string again;
    if (!run_->play(*back) || !rest(again)) return false;
    if (again != view) {
        ++stats_->noWayBack;
        return false;
    }
    return true;
}

}  // namespace randomplay
