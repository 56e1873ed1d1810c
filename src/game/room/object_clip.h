// ObjectClip: what every object clip of the room shares. It finds GameScreen
// above it, knows whether it stands as a mirror in a wall view, and offers
// the pieces its rows are built from: the input lock, sound cues, tap
// controls that disarm themselves, the state-animation pattern and the
// pickup of an item lying in the clip. A mirror runs the same frame actions
// with every control, cue and lock left out.
#pragma once

#include <string>
#include <vector>

#include "game/state/my_var.h"
#include "runtime/clip.h"
#include "runtime/function.h"

namespace game {

class GameScreen;

// One state animation: its first frame plays the cue and takes the input
// lock, the release frame gives the lock back (0: the lock is handed on),
// the resting frame stops the clip and runs the state's action.
struct StateAnimation {
    int first = 0;
    int release = 0;
    int rest = 0;
    const char* cue = "";
};

// How an item lying in an object clip flies when it is picked up.
struct ItemPickup {
    const char* child;    // the item picture's instance name in the clip
    bool inPlace = true;  // grows where it lies; otherwise flies to (x, y)
    double x = 0, y = 0;  // in the clip's own coordinates
    double scale = 1;
    // For items that are not among the item pictures (the hairpin): the flag
    // set at the tap and the icon given. Otherwise both come from the picture.
    Flag taken = nullptr;
    const char* icon = nullptr;
};

// The row of a table whose `symbol` is this name, or nullptr: every room
// table is looked up by the symbol its clips are drawn from.
template <class Row>
const Row* rowBySymbol(const std::vector<Row>& rows, const std::string& symbol) {
    for (const Row& r : rows)
        if (symbol == r.symbol) return &r;
    return nullptr;
}

// The flag an item's pickup sets (its picture's, unless the row names one).
Flag takenFlag(const ItemPickup& item);

class ObjectClip : public rt::Clip {
public:
    // Mirror mode: the clip is a twin standing in a wall view.
    bool mirror() const;
    GameScreen* screen() const;

protected:
    // Whether this kind of clip is the twin of a close-up object (and so a
    // mirror when a wall view places it). The exit, which lives in its wall, is not.
    virtual bool twinOfCloseUp() const { return true; }

    void lock() const;
    void unlock() const;
    void cue(const char* name) const;
    // Arms a tap control: it disarms itself, then acts. Mirrors arm nothing.
    void arm(rt::DisplayObject* control, const std::string& handler, rt::Function<void()> action);
    void disarm(rt::DisplayObject* control, const std::string& handler);
    // Installs the pattern's three frame actions; `onFirst` runs on the first
    // frame after the cue and the lock, `onRest` after the stop.
    void addStateAnimation(const StateAnimation& a, rt::Function<void()> onFirst, rt::Function<void()> onRest);
    // Picks up the item child: "collect", glow, lock, flag set, the flight
    // and fade, then the icon in the bar; `after` runs once it is there.
    void pickUp(rt::DisplayObject& item, const ItemPickup& how, rt::Function<void()> after);
    // Leaves mirrors inert for the finger: taps go to the wall's hotspots.
    void onAttachedToStage() override;

private:
    mutable int mirror_ = -1;  // -1 until first asked on the stage
};

// The view whose content holds `o`: its label, or "" outside every view.
std::string viewOf(const rt::DisplayObject* o);

}  // namespace game
