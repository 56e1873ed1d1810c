// The lens board's holder (f14): the intro once, then the lens puzzle, where
// a magnifying lens wanders over a hidden picture and the player keeps the
// pointer (on a phone, the finger held on the glass) on it until the meter
// is full.
#pragma once

#include "game/room/object_clip.h"
#include "runtime/geometry.h"

namespace game {

struct LensConstants {
    double fieldWidth = 280, fieldHeight = 220;
    double targetOffset = 50;
    double speed = 4;  // per display frame
    double pictureScale = 2;
    double pictureOffset = 1;
    int gain = 1, loss = 2, needed = 38;
    double successDelayMs = 300;
    Flag introSeen = &MyVarRecord::hairpin1_hitted;  // the holder's intro has played through
    Flag solved = &MyVarRecord::PuzzDone;            // the meter was filled
};
const LensConstants& lensConstants();

// The symbols the two classes stand on.
inline constexpr const char* kLensHolderSymbol = "lensBoard.box";
inline constexpr const char* kLensPuzzleSymbol = "lensBoard.box.puzMc";

// The holder `box`: frame 1 plays the intro `boxin` unless it has been seen,
// frame 2 holds the puzzle.
class LensHolder : public ObjectClip {
public:
    void setup() override;
};

class LensPuzzle : public ObjectClip {
public:
    void setup() override;
    // lensListRemove: the ordinary pointer back, the lens's pointer handlers
    // and the per-frame step gone. Does nothing when not running.
    void stopPuzzle();
    bool running() const { return running_; }
    int progress() const { return progress_; }

protected:
    void onDetachedFromStage() override;

private:
    void start();
    void pickTarget();
    void step();
    void succeed();
    bool running_ = false;
    bool onLens_ = false;
    bool pointerShown_ = true;  // the system pointer, as last set
    int progress_ = 1;
    rt::Point at_, target_, delta_;
};

}  // namespace game
