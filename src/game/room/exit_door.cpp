/*
 * Shows the door shut on frame 1 or open on frame 3 according to one flag, and runs the escape,
 * whose last frame starts the delay before the play screen is asked for the congratulation.
 */
#include "exit_door.h"

#include "game/play/game_screen.h"
#include "game/services.h"
#include "runtime/timer.h"

namespace game {

namespace {
constexpr int kOpenFrame = 3;
constexpr int kArrowsGone = 2, kFanfare = 15, kLast = 63;
constexpr double kWinDelayMs = 700;
}  // namespace

void ExitDoor::setup() {
    addFrameScript(1, [this] {
        stop();
        if (MyVar.*kExitOpensWhen) gotoAndStop(kOpenFrame);
    });
    if (totalFrames() >= kOpenFrame) addFrameScript(kOpenFrame, [this] { stop(); });
}

void EscapeAnimation::setup() {
    // A clip shorter than 63 frames gets no scripts, so it never reaches the win call.
    if (totalFrames() < kLast) return;
    addFrameScript(kArrowsGone, [this] {
        if (GameScreen* gs = screen())
            for (const char* arrow : {"leftbtn", "rightbtn"})
                if (DisplayObject* a = gs->childByName(arrow)) a->setVisible(false);
    });
    addFrameScript(kFanfare, [this] { cue("con"); });
    addFrameScript(kLast, [this] {
        stop();
        std::weak_ptr<DisplayObject> alive = weak_from_this();
        rt::Timer::after(theStage(), kWinDelayMs, [this, alive] {
            // The player may have left during the 700 ms, and then nothing must follow.
            if (alive.expired() || !onStage()) return;
            if (GameScreen* gs = screen()) gs->callCong();
        });
    });
}

}  // namespace game
