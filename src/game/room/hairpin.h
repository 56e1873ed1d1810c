// The hairpin of inspect view f13: tapped, it bends open, and the opened
// pick is taken at once (no input lock) in place of the Hairpin icon.
#pragma once

#include "game/room/object_clip.h"

namespace game {

// The hairpin's parts and flags: the control whose tap opens it, the opened
// pick's picture, the icon it replaces and the icon it gives, and the flag
// set once the pick has been used.
struct HairpinRules {
    const char* control = "pinopened";
    Flag opened = &MyVarRecord::pinopened;
    const char* pick = "hairpin1";
    const char* icon = "Hairpin";
    const char* pickIcon = "Hairpin1";
    Flag pickUsed = &MyVarRecord::hairpin_hitted;
};
const HairpinRules& hairpinRules();
inline constexpr const char* kHairpinSymbol = "hairpinOpen";

class HairpinClip : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }

private:
    void takeOpenedPin();
};

// The book on the reading stand of f21: taken, it shows its second frame as it flies.
// How the book flies from the stand.
const ItemPickup& bookPickup();
inline constexpr const char* kBookSymbol = "bookClip";

class BookClip : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }
};

}  // namespace game
