// Clips with one state animation, from a1 through a2 to a3, that happens
// once and is restored to a3 from its flag: covers slid aside, screws taken
// out, a coin dropping into its slot, a box or a panel opening, a clue
// uncovered. How the animation starts is the row's entry rule; what the
// resting frame hands on to (the host's next frame, a view, an item to pick
// up) is in the row too.
#pragma once

#include <string>
#include <vector>

#include "game/room/object_clip.h"

namespace game {

enum class Entry {
    OneShot,   // rests at a1 until its trigger is tapped or a drop rule plays it
    PlayOnce,  // plays at once from frame 1 unless its flag is set
    Hosted,    // no rule of its own: it plays the moment it is shown, unless its host stops it at a3
};

// What follows once an item picked up from the clip is in the bar.
struct AfterPickup {
    const char* removesIcon = "";  // the icon taken out of the bar (the container)
    bool returnsToView = false;    // the inspect view closes, back to the return view
};

struct AnimatedRow {
    const char* symbol;
    const char* view;  // the view it stands in
    const char* mirrorIn = "";
    Entry entry = Entry::OneShot;
    Flag done = nullptr;  // restores to a3 when set; a trigger sets it
    const char* trigger = "";
    StateAnimation animation;
    Flag setsOnRest = nullptr;      // set when it rests at a3
    bool hidesDownArrow = false;    // its first frame hides the down arrow
    int parentFrame = 0;            // a3 moves its parent (the host) to this frame
    double parentDelayMs = 0;       // ... after this long
    const char* handOnView = "";    // a3 moves the play screen to this view
    std::vector<ItemPickup> items;  // offered at a3
    AfterPickup afterPickup;
};

const std::vector<AnimatedRow>& animatedClips();
const AnimatedRow* animatedBySymbol(const std::string& symbol);

class AnimatedClip : public ObjectClip {
public:
    void setup() override;

private:
    void rest();
    const AnimatedRow* row_ = nullptr;
};

}  // namespace game
