// The way out, in wall view f1: shut until the woods board is full, then on
// its third frame the escape plays once and the game is won.
#pragma once

#include "game/room/object_clip.h"

namespace game {

// The flag that opens the way out.
inline constexpr Flag kExitOpensWhen = &MyVarRecord::Woods_hitted;
inline constexpr const char* kExitSymbol = "exitDoor";
inline constexpr const char* kEscapeSymbol = "exitDoor.escape";

class ExitDoor : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }
};

// The escape animation (63 frames, inside the exit's third frame): the
// arrows go on its second frame, the fanfare on its fifteenth, and 700 ms
// after its last the congratulation screen follows. It takes no input lock:
// the last piece of the woods board kept it.
class EscapeAnimation : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }
};

}  // namespace game
