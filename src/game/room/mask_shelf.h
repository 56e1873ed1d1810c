// The cabinet of f6: its door (five states, opened once by its trigger,
// closed for good with the fifth mask) and the shelf behind it, where
// fifteen blocks slide aside for a moment and five masks wait to be taken.
#pragma once

#include <vector>

#include "game/room/object_clip.h"
#include "runtime/geometry.h"

namespace game {

struct BlockMove {
    int first, last;        // blocks m<first> .. m<last>
    double x = -1;          // a sideways move's target x
    double y = -1;          // an upward move's target y
    double diagonalX = -1;  // with an upward move, the x it also reaches one time in three
};

const std::vector<BlockMove>& blockMoves();
const BlockMove* blockMove(int block);
bool allMasksTaken();

// The door's trigger and its flag; the masks waiting on the shelf.
inline constexpr const char* kShelfTrigger = "Move1";
inline constexpr Flag kShelfOpened = &MyVarRecord::Move1;
const std::vector<ItemPickup>& shelfMasks();
inline constexpr const char* kShelfDoorSymbol = "shelfDoor";
inline constexpr const char* kMaskShelfSymbol = "maskShelf";
inline constexpr const char* kShelfKeySymbol = "maskShelf.Key2";  // the key drawn in the lock, which taps pass through

class ShelfDoor : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }
};

class MaskShelf : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }

private:
    struct Block {
        rt::DisplayObject* clip;
        int number;
        rt::Point start;
        int depth;
    };
    void showShelf();
    void tapBlock(Block& b);
    void blockMoved(Block& b);
    void removeBlockTaps();
    std::vector<Block> blocks_;
};

}  // namespace game
