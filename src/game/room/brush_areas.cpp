/*
 * Plays the reveal of one numbered patch and ties it to the Brush icon in the bar. The number read
 * from the symbol name picks the flag that restores the patch to a3, and the start and rest steps
 * branch on it. Area 6 removes the icon when it starts and offers the eye when it rests, while the
 * other areas show the icon again at rest.
 */
#include "brush_areas.h"

#include "game/play/game_screen.h"

namespace game {

namespace {
using V = MyVarRecord;
}  // namespace

const ItemPickup& eyePickup() {
    static const ItemPickup how{.child = "eye1", .inPlace = false, .x = -10, .y = 3, .scale = 4};
    return how;
}

Flag areaFlag(int k) {
    static const Flag flags[9] = {&V::brush1_hitted, &V::brush2_hitted, &V::brush3_hitted,
                                  &V::brush4_hitted, &V::brush5_hitted, &V::brush6_hitted,
                                  &V::brush7_hitted, &V::brush8_hitted, &V::brush9_hitted};
    return k >= 1 && k <= 9 ? flags[k - 1] : nullptr;
}

void BrushArea::setup() {
    const std::string& n = symbol() ? symbol()->name : "";
    // The digits after the last ".b" are the number, so a name ending in ".b6" gives 6. Without
    // that part k_ is 0, areaFlag returns null and the patch gets no scripts.
    size_t dot = n.rfind(".b");
    k_ = dot == std::string::npos ? 0 : std::atoi(n.c_str() + dot + 2);
    if (!areaFlag(k_) || !hasLabel("a3")) return;
    const int last = frameOf("a3");
    addFrameScript(1, [this] {
        stop();
        if (MyVar.*areaFlag(k_)) gotoAndStop("a3");
    });
    addStateAnimation(
        {.first = 2, .release = last - 1, .rest = last, .cue = "paper"},
        [this] {
            // Area 6 takes the Brush away for good as its reveal starts.
            if (k_ != kEyeArea || mirror()) return;
            if (GameScreen* gs = screen())
                if (DisplayObject* brush = gs->icon(kBrushIcon)) {
                    brush->setVisible(false);
                    gs->invSpliceFun(brush);
                }
        },
        [this] {
            if (k_ != kEyeArea) {
                if (mirror()) return;
                // Another area can still come to rest after area 6 has used the Brush up, so area
                // 6's flag decides whether the icon shows.
                if (GameScreen* gs = screen())
                    if (DisplayObject* brush = gs->icon(kBrushIcon)) brush->setVisible(!(MyVar.*areaFlag(kEyeArea)));
                return;
            }
            if (mirror()) {  // the wall shows nothing of area 6 once the eye is gone
                if (MyVar.*takenFlag(eyePickup())) setVisible(false);
                return;
            }
            const ItemPickup& how = eyePickup();
            DisplayObject* eye = childByName(how.child);
            if (!eye) return;
            // Restoring to a3 must not offer the eye a second time, so its taken flag is tested
            // before it is armed.
            if (MyVar.*takenFlag(how)) {
                eye->setVisible(false);
                return;
            }
            arm(eye, how.child, [this, eye, how] { pickUp(*eye, how, nullptr); });
        });
}

}  // namespace game
