// The pickup: the collect animation that moves a found item into the
// inventory bar. GameScreen's own pickups and every object clip that gives
// an item run this one template with their own target, scale and delay.
#pragma once

#include <string>

#include "game/state/my_var.h"
#include "runtime/display_object.h"
#include "runtime/function.h"

namespace game {

class GameScreen;

struct PickupSpec {
    double targetX = 0, targetY = 0;  // in the item's parent's coordinates
    double targetScale = 1;
    double fadeDelayMs = 100;
    bool takesLock = true;
    bool MyVarRecord::*flag = nullptr;  // the item's _taken flag
    std::string icon;                   // its icon in the bar
    rt::Function<void()> after;        // the owner's follow-up, once the icon is in the bar
};

// The glow every pickup wears while it flies.
rt::GlowFilter pickupGlow();

// Runs the template on `item`, whose tap handler the caller has detached.
void runPickup(GameScreen& screen, rt::DisplayObject& item, PickupSpec spec);

}  // namespace game
