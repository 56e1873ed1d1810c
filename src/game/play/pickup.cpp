/*
 * Sends a collected item on its flight and hands the result to the bar. Sound, glow and raising to
 * the front come first, then tweens move and scale it; a delay and a fade follow, each started by
 * the end of the step before. Only when the fade ends is the item hidden, its icon shown and
 * passed to andInvFunc, and the owner's follow-up run.
 */
#include "pickup.h"

#include "game/play/game_screen.h"
#include "game/services.h"
#include "runtime/timer.h"
#include "runtime/tween.h"

namespace game {

rt::GlowFilter pickupGlow() {
    rt::GlowFilter g;
    g.color = 0xFFFFFF;
    g.alpha = 1;
    g.blurX = 7;
    g.blurY = 7;
    g.strength = 5;
    g.quality = 1;
    return g;
}

void runPickup(GameScreen& screen, rt::DisplayObject& item, PickupSpec spec) {
    screen.playSound("collect");
    item.setGlow(pickupGlow());
    if (rt::DisplayObject* parent = item.parent()) parent->bringToFront(&item);
    if (spec.takesLock) screen.DisabledFunc();
    rt::DisplayObjectPtr self = item.self();
    std::weak_ptr<rt::DisplayObject> weakItem = self;
    rt::Stage& stage = theStage();
    GameScreen* gs = &screen;
    // Guards the raw pointer gs, which the delayed callback may use only while the screen still
    // exists.
    std::weak_ptr<rt::DisplayObject> weakScreen = screen.self();
    auto fadeEnd = [weakItem, weakScreen, gs, spec] {
        auto it = weakItem.lock();
        if (!it || weakScreen.expired()) return;
        if (spec.takesLock) gs->EnabledFunc();
        it->setVisible(false);
        if (rt::DisplayObject* ic = spec.icon.empty() ? nullptr : gs->icon(spec.icon)) {
            ic->setVisible(true);
            gs->andInvFunc(ic);
        }
        if (spec.after) spec.after();
    };
    auto moveEnd = [weakItem, &stage, spec, fadeEnd] {
        rt::Timer::after(stage, spec.fadeDelayMs, [weakItem, &stage, fadeEnd] {
            auto it = weakItem.lock();
            if (!it) return;
            rt::Tween::start(stage, it, "alpha", rt::Ease::Linear, it->alpha(), 0, 0.3, fadeEnd);
        });
    };
    // Of the four tweens only this one carries moveEnd, so the delay and fade start once.
    rt::Tween::start(stage, self, "x", rt::Ease::Linear, item.x(), spec.targetX, 0.3, moveEnd);
    rt::Tween::start(stage, self, "y", rt::Ease::Linear, item.y(), spec.targetY, 0.3);
    rt::Tween::start(stage, self, "scaleX", rt::Ease::Linear, item.scaleX(), spec.targetScale, 0.3);
    rt::Tween::start(stage, self, "scaleY", rt::Ease::Linear, item.scaleY(), spec.targetScale, 0.3);
    // Set as the flight starts, so the item already counts as taken before its icon appears.
    if (spec.flag) MyVar.*spec.flag = true;
}

}  // namespace game
