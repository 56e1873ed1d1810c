// The hairpin of inspect view f13: tapped, it bends open, and the opened
// pick is taken at once (no input lock) in place of the Hairpin icon.
#pragma once

#include "game/room/object_clip.h"

namespace game {

class HairpinClip : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }

private:
    void takeOpenedPin();
};

// The book on the reading stand of f21: taken, it shows its second frame as it flies.
class BookClip : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }
};

}  // namespace game
