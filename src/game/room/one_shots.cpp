/*
 * Plays an animation once and remembers it in a progress flag. The clip finds its row by symbol
 * name, then frame 1 either jumps to the finished state or waits for the trigger, and the resting
 * frame may move the play screen on.
 */
#include "one_shots.h"

#include "game/play/game_screen.h"

namespace game {

namespace {
using V = MyVarRecord;
}

const std::vector<OneShotRow>& oneShots() {
    static const std::vector<OneShotRow> rows = {
        // The key turns in the cabinet's lock; the lock stays taken until f6 shows.
        {.symbol = "keyLock", .view = "f5", .mirrorIn = "f2", .done = &V::key1_hitted,
         .animation = {.first = 2, .release = 0, .rest = 8, .cue = "key"}, .handOnView = "f6"},
    };
    return rows;
}

const OneShotRow* oneShotBySymbol(const std::string& symbol) {
    for (const OneShotRow& r : oneShots())
        if (symbol == r.symbol) return &r;
    return nullptr;
}

void OneShotClip::setup() {
    row_ = symbol() ? oneShotBySymbol(symbol()->name) : nullptr;
    if (!row_) return;
    addFrameScript(1, [this] {
        stop();
        // Frame 1 runs before anything is armed, so a clip built after the event shows its end
        // state without replaying.
        if (MyVar.*row_->done) {
            gotoAndStop("a3");
            return;
        }
        if (*row_->trigger)
            arm(childByName(row_->trigger), row_->trigger, [this] {
                MyVar.*row_->done = true;
                gotoAndPlay("a2");
            });
    });
    addStateAnimation(row_->animation, nullptr, [this] {
        // A mirror reaches its resting frame too, but must not change the view.
        if (!*row_->handOnView || mirror()) return;
        if (GameScreen* gs = screen()) gs->gotoView(row_->handOnView);
    });
}

}  // namespace game
