/*
 * Runs the lens board's holder and its puzzle, in which a lens drifts between random points while
 * a meter rises or falls with the pointer on or off it. LensHolder leads from the intro on frame 1
 * to frame 2. LensPuzzle::start() places the parts, hides the system pointer and registers named
 * listeners; step() then runs on display frames, and succeed() sets the solved flag and sends the
 * board on after a delay. stopPuzzle() removes the listeners by the same names and restores the
 * pointer.
 */
#include "lens_puzzle.h"

#include <cmath>

#include "game/play/game_screen.h"
#include "game/services.h"
#include "runtime/stage.h"
#include "runtime/timer.h"

namespace game {

namespace {
constexpr int kSolvedFrame = 3;  // the lens board's after frame
}

const LensConstants& lensConstants() {
    static const LensConstants c;
    return c;
}

void LensHolder::setup() {
    addFrameScript(1, [this] {
        stop();
        rt::Clip* intro = clip("boxin");
        // A mirror stays on frame 1 even when the intro has been seen; a holder without a boxin
        // child skips the intro.
        if (MyVar.*lensConstants().introSeen || !intro) {
            if (!mirror()) gotoAndStop(2);
            return;
        }
        intro->gotoAndStop(1);
        if (mirror()) return;
        // The intro plays through once, without the input lock.
        int last = intro->totalFrames();
        // The script must be in place before playback starts. The flag is set only on the last
        // frame, so after leaving earlier the intro plays again.
        intro->addFrameScript(last, [this, intro] {
            intro->stop();
            MyVar.*lensConstants().introSeen = true;
            gotoAndStop(2);
        });
        intro->gotoAndPlay(1);
    });
    if (totalFrames() >= 2) addFrameScript(2, [this] { stop(); });
}

void LensPuzzle::setup() {
    addFrameScript(1, [this] {
        stop();
        if (!mirror() && !(MyVar.*lensConstants().solved)) start();
    });
}

void LensPuzzle::start() {
    const LensConstants& c = lensConstants();
    DisplayObject* lens = childByName("lens");
    DisplayObject* ref = childByName("ref");
    DisplayObject* picture = childByName("dumObj");
    DisplayObject* hair = childByName("cHair");
    // Checked before anything is changed, so an incomplete clip does not hide the pointer. The
    // cross-hair is optional.
    if (!lens || !ref || !picture) return;
    progress_ = 1;
    onLens_ = false;
    picture->setScale(c.pictureScale);
    // The picture shows only where ref is, which step() keeps at the lens.
    picture->setMask(ref->self());
    lens->setMouseChildren(false);
    ref->setMouseEnabled(false);
    ref->setMouseChildren(false);
    if (hair) {
        hair->setMouseEnabled(false);
        hair->setMouseChildren(false);
    }
    GameScreen* gs = screen();
    if (gs)
        if (DisplayObject* down = gs->childByName("downbtn")) down->setVisible(true);
    rt::Random& random = theStage().random();
    at_ = {std::ceil(random.next() * c.fieldWidth), std::ceil(random.next() * c.fieldHeight)};
    lens->setPosition(at_.x, at_.y);
    pickTarget();
    platform().setPointerVisible(false);
    pointerShown_ = false;
    lens->addEventListener(rt::EventType::Over, "lensOver", [this](rt::Event&) { onLens_ = true; });
    lens->addEventListener(rt::EventType::Out, "lensOut", [this](rt::Event&) { onLens_ = false; });
    // A finger put down on the glass is on the lens even where the pointer
    // was last over it; where a finger lifts, the pointer has left it.
    lens->addEventListener(rt::EventType::Press, "lensPress", [this](rt::Event&) { onLens_ = true; });
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    // The finger may lift anywhere, so the root listens; the root can outlive this clip, hence the
    // weak pointer.
    theStage().root().addEventListener(rt::EventType::TouchEnd, "lensLift", [this, alive](rt::Event&) {
        if (!alive.expired()) onLens_ = false;
    });
    addEventListener(rt::EventType::EnterFrame, "lensStep", [this](rt::Event&) { step(); });
    running_ = true;
}

void LensPuzzle::pickTarget() {
    const LensConstants& c = lensConstants();
    rt::Random& random = theStage().random();
    target_ = {std::ceil(random.next() * c.fieldWidth) + c.targetOffset,
               std::ceil(random.next() * c.fieldHeight) + c.targetOffset};
    // Splits speed along the line to the target. From (140, 110) to (190, 160) the distance is
    // about 70.7, so a step adds about 2.83 to both x and y. At distance 0 the division is
    // avoided, and the next step picks another target.
    double d = std::hypot(target_.x - at_.x, target_.y - at_.y);
    delta_ = d > 0 ? rt::Point{(target_.x - at_.x) * c.speed / d, (target_.y - at_.y) * c.speed / d} : rt::Point{0, 0};
}

void LensPuzzle::step() {
    if (!running_ || !onStage()) return;
    const LensConstants& c = lensConstants();
    // The cross-hair stands for the pointer above the line; below it the ordinary pointer shows.
    DisplayObject* hair = childByName("cHair");
    DisplayObject* line = childByName("rline");
    rt::Point p = globalToLocal(theStage().pointerPosition());
    bool below = line && p.y >= line->y();
    if (below != pointerShown_) {  // the system is told only when it changes
        pointerShown_ = below;
        platform().setPointerVisible(below);
    }
    if (hair) {
        hair->setVisible(!below);
        if (!below) hair->setPosition(p.x, p.y);
    }
    // Starting from 1 with a gain of 1, the meter needs 37 steps on the lens to reach 38. Off it,
    // 10 falls to 8, and the floor is 1 because the value is used as a frame number.
    if (onLens_) {
        progress_ += c.gain;
        if (progress_ >= c.needed && !(MyVar.*c.solved)) succeed();
    } else {
        progress_ = std::max(1, progress_ - c.loss);
    }
    progress_ = std::min(progress_, c.needed);
    if (rt::Clip* meter = clip("Lclip")) meter->gotoAndStop(progress_);
    // A target within one step is taken exactly, so the lens cannot overshoot it.
    if (std::hypot(target_.x - at_.x, target_.y - at_.y) > c.speed) {
        at_.x += delta_.x;
        at_.y += delta_.y;
    } else {
        at_ = target_;
        pickTarget();
    }
    for (const char* n : {"lens", "ref"})
        if (DisplayObject* o = childByName(n)) o->setPosition(at_.x, at_.y);
    // At scale 2 and with the lens at (140, 110), the picture sits at (-140, -110), so its own
    // point (140, 110) is drawn at the lens: 2 * 140 - 140 = 140.
    if (DisplayObject* picture = childByName("dumObj"))
        picture->setPosition(-c.pictureOffset * at_.x, -c.pictureOffset * at_.y);
}

void LensPuzzle::succeed() {
    for (const char* n : {"lens", "ref", "cHair"})
        if (DisplayObject* o = childByName(n)) o->setVisible(false);
    if (DisplayObject* picture = childByName("dumObj")) {
        picture->setMask(nullptr);
        picture->setVisible(false);
    }
    progress_ = lensConstants().needed;
    if (GameScreen* gs = screen()) gs->lensListRemove();
    // Set before the delay, so leaving within it still counts as solved.
    MyVar.*lensConstants().solved = true;
    // The board is the holder's parent.
    auto* board = parent() ? dynamic_cast<rt::Clip*>(parent()->parent()) : nullptr;
    // Without a board this stays empty and the timer does nothing.
    std::weak_ptr<DisplayObject> alive = board ? board->weak_from_this() : std::weak_ptr<DisplayObject>();
    rt::Timer::after(theStage(), lensConstants().successDelayMs, [alive] {
        if (auto b = alive.lock(); b && b->onStage()) static_cast<rt::Clip&>(*b).gotoAndStop(kSolvedFrame);
    });
}

void LensPuzzle::stopPuzzle() {
    if (!running_) return;
    running_ = false;
    platform().setPointerVisible(true);
    if (DisplayObject* lens = childByName("lens")) {
        lens->removeEventListener(rt::EventType::Over, "lensOver");
        lens->removeEventListener(rt::EventType::Out, "lensOut");
        lens->removeEventListener(rt::EventType::Press, "lensPress");
    }
    theStage().root().removeEventListener(rt::EventType::TouchEnd, "lensLift");
    removeEventListener(rt::EventType::EnterFrame, "lensStep");
}

// Leaving the view by any way stops the watch: nothing of it outlives its holder.
void LensPuzzle::onDetachedFromStage() {
    stopPuzzle();
    ObjectClip::onDetachedFromStage();
}

}  // namespace game
