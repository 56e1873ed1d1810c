/*
 * Runs two room objects through scripts on their frames: a hairpin that is tapped open and then
 * taken without a second tap, and a book that flies off when tapped. HairpinClip sets its opened
 * flag at the tap, locks input while it plays to frame 20, and on frame 21 hands over to
 * takeOpenedPin(), whose callbacks swap the two icons before the view is left. Progress lives in
 * MyVar flags, from which both clips work out how to rest when frame 1 is shown.
 */
#include "hairpin.h"

#include "game/play/game_screen.h"
#include "game/play/pickup.h"
#include "game/services.h"
#include "runtime/timer.h"

namespace game {

namespace {
constexpr int kRelease = 20, kOpen = 21;
constexpr double kIconDelayMs = 300;

// Whether the opened pick has reached the bar (it cannot be had twice).
bool pickGiven(GameScreen& gs) {
    rt::DisplayObject* pick = gs.icon(hairpinRules().pickIcon);
    for (size_t i = 1; i < gs.andInvArray.size(); ++i)
        if (gs.andInvArray[i] == pick) return true;
    // The flag covers a pick that is no longer found in the bar.
    return MyVar.*hairpinRules().pickUsed;
}
}  // namespace

const HairpinRules& hairpinRules() {
    static const HairpinRules rules;
    return rules;
}

const ItemPickup& bookPickup() {
    static const ItemPickup how{.child = "book", .inPlace = false, .x = 23, .y = 33, .scale = 1.5};
    return how;
}

void HairpinClip::setup() {
    if (totalFrames() < kOpen) return;
    addFrameScript(1, [this] {
        stop();
        GameScreen* gs = screen();
        // Opened before but left before its pick reached the bar: open at once
        // and give it now, so that it can always be had.
        const HairpinRules& r = hairpinRules();
        if (MyVar.*r.opened) {
            if (gs && !pickGiven(*gs)) gotoAndStop(kOpen);
            return;
        }
        arm(childByName(r.control), r.control, [this] {
            // Set before the animation, so leaving halfway still finds the hairpin opened next
            // time.
            MyVar.*hairpinRules().opened = true;
            gotoAndPlay("a2");
        });
    });
    addFrameScript("a2", [this] { lock(); });
    addFrameScript(kRelease, [this] { unlock(); });
    addFrameScript(kOpen, [this] {
        stop();
        takeOpenedPin();
    });
}

void HairpinClip::takeOpenedPin() {
    GameScreen* gs = screen();
    DisplayObject* pick = childByName(hairpinRules().pick);
    if (!gs || !pick) return;
    if (DisplayObject* cls = gs->childByName("clsbtn")) cls->setVisible(false);
    PickupSpec spec;
    // The target is the pick's own position, so it goes to scale 1.2 without travelling.
    spec.targetX = pick->x();
    spec.targetY = pick->y();
    spec.targetScale = 1.2;
    spec.fadeDelayMs = 100;
    spec.takesLock = false;
    // The timer can fire after the screen is gone; gs is used there only once this weak pointer
    // has been checked.
    std::weak_ptr<DisplayObject> screenAlive = gs->weak_from_this();
    spec.after = [gs, screenAlive] {
        rt::Timer::after(theStage(), kIconDelayMs, [gs, screenAlive] {
            if (screenAlive.expired()) return;
            if (DisplayObject* ic = gs->icon(hairpinRules().pickIcon)) {
                ic->setVisible(true);
                gs->andInvFunc(ic);
            }
            if (DisplayObject* ic = gs->icon(hairpinRules().icon)) {
                ic->setVisible(false);
                gs->invSpliceFun(ic);
            }
            gs->returnToView();
        });
    };
    runPickup(*gs, *pick, spec);
}

void BookClip::setup() {
    addFrameScript(1, [this] {
        stop();
        const ItemPickup& how = bookPickup();
        DisplayObject* book = childByName(how.child);
        if (!book) return;
        if (MyVar.*takenFlag(how)) {
            book->setVisible(false);
            return;
        }
        arm(book, "book", [this, book, how] {
            if (auto* picture = dynamic_cast<rt::Clip*>(book)) picture->gotoAndStop(2);
            pickUp(*book, how, nullptr);
        });
    });
}

}  // namespace game
