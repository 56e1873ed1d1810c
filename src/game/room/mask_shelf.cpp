/*
 * Runs a cabinet door and the shelf behind it. ShelfDoor opens on its trigger's tap and goes
 * straight to its open state on later visits, until the shelf sends it to a4 once the last mask is
 * picked up. MaskShelf records where its blocks stand, then arms blocks and masks; a tapped block
 * tweens aside in tapBlock(), and the tween's end calls blockMoved(), which tweens it back and
 * restores it. Callbacks hold pointers into blocks_, so it must not be resized while a block is
 * moving.
 */
#include "mask_shelf.h"

#include <string>

#include "game/play/pickup.h"
#include "game/services.h"
#include "runtime/tween.h"

namespace game {

namespace {
constexpr int kBlocks = 15;
constexpr double kMoveSeconds = 0.8, kBackSeconds = 0.3;
}  // namespace

const std::vector<ItemPickup>& shelfMasks() {
    static const std::vector<ItemPickup> masks = [] {
        std::vector<ItemPickup> out;
        for (const char* m : {"mask1", "mask2", "mask3", "mask4", "mask5"})
            out.push_back({.child = m, .inPlace = false, .x = 218, .y = 90, .scale = 3});
        return out;
    }();
    return masks;
}

const std::vector<BlockMove>& blockMoves() {
    static const std::vector<BlockMove> rows = {
        {.first = 1, .last = 2, .x = 40},
        {.first = 3, .last = 4, .x = 130},
        {.first = 5, .last = 6, .x = 230},
        {.first = 7, .last = 7, .x = 35},
        {.first = 8, .last = 9, .x = 43},
        {.first = 10, .last = 10, .x = 30},
        {.first = 11, .last = 12, .y = 37, .diagonalX = 130},
        {.first = 13, .last = 15, .y = 37, .diagonalX = 190},
    };
    return rows;
}

const BlockMove* blockMove(int block) {
    // Ranges include both ends and cover 1 to 15 without gaps: block 12 falls in 11 to 12 and
    // moves to y 37.
    for (const BlockMove& m : blockMoves())
        if (block >= m.first && block <= m.last) return &m;
    return nullptr;
}

bool allMasksTaken() {
    for (const ItemPickup& m : shelfMasks())
        if (!(MyVar.*takenFlag(m))) return false;
    return true;
}

// --- the door ---------------------------------------------------------------------

void ShelfDoor::setup() {
    if (!hasLabel("a5")) return;
    // The door's frames: opening 2..14 (lock given back at 13), closing 15..25 (at 24).
    static const StateAnimation opening{.first = 2, .release = 13, .rest = 14, .cue = "door"};
    static const StateAnimation closing{.first = 15, .release = 24, .rest = 25, .cue = "door"};
    addFrameScript("a1", [this] {
        stop();
        unlock();
        if (MyVar.*kShelfOpened) {
            gotoAndStop("a3");
            return;
        }
        arm(childByName(kShelfTrigger), kShelfTrigger, [this] {
            // Set at the tap, so a door left while opening goes straight to a3 next time.
            MyVar.*kShelfOpened = true;
            gotoAndPlay("a2");
        });
    });
    addStateAnimation(opening, nullptr, [this] {
        if (allMasksTaken()) gotoAndStop("a5");
    });
    addStateAnimation(closing, nullptr, nullptr);
}

// --- the shelf ----------------------------------------------------------------------

void MaskShelf::setup() {
    addFrameScript(1, [this] {
        stop();
        showShelf();
    });
}

void MaskShelf::showShelf() {
    blocks_.clear();
    for (int n = 1; n <= kBlocks; ++n) {
        DisplayObject* b = childByName("m" + std::to_string(n));
        // A missing child is skipped, so the number is stored apart from the index: without m4, m5
        // would sit at index 3. Position and depth are taken before any move, as blockMoved()
        // returns the block to them.
        if (b) blocks_.push_back({b, n, {b->x(), b->y()}, childIndex(b)});
    }
    if (allMasksTaken()) {
        for (const ItemPickup& m : shelfMasks())
            if (DisplayObject* o = childByName(m.child)) o->setVisible(false);
        return;
    }
    for (size_t i = 0; i < blocks_.size(); ++i) {
        DisplayObject* b = blocks_[i].clip;
        b->setButtonMode(true);
        b->setMouseChildren(false);
        // A block takes taps again each time it is back; while it moves it takes none.
        b->addEventListener(rt::EventType::Tap, "mvFun", [this, i](rt::Event&) { tapBlock(blocks_[i]); });
    }
    for (const ItemPickup& how : shelfMasks()) {
        DisplayObject* mask = childByName(how.child);
        Flag taken = takenFlag(how);
        if (!mask || !taken || MyVar.*taken) continue;
        arm(mask, how.child, [this, mask, how] {
            std::weak_ptr<DisplayObject> alive = weak_from_this();
            // The pickup may end after the shelf has gone or left the stage, so both are checked
            // before the door is touched.
            pickUp(*mask, how, [this, alive] {
                if (alive.expired() || !onStage() || !allMasksTaken()) return;
                if (auto* door = dynamic_cast<rt::Clip*>(parent())) door->gotoAndPlay("a4");
            });
        });
    }
}

void MaskShelf::removeBlockTaps() {
    for (Block& b : blocks_) b.clip->removeEventListener(rt::EventType::Tap, "mvFun");
}

void MaskShelf::tapBlock(Block& b) {
    cue("move");
    if (allMasksTaken()) removeBlockTaps();
    const BlockMove* move = blockMove(b.number);
    if (!move) return;
    // Taps stay off until the way back ends, 0.8 + 0.3 = 1.1 seconds, so a moving block cannot
    // start a second set of tweens.
    b.clip->setMouseEnabled(false);
    bringToFront(b.clip);
    b.clip->setGlow(pickupGlow());
    int roll = 1 + theStage().random().below(6);
    rt::DisplayObjectPtr self = b.clip->self();
    Block* block = &b;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    auto done = [this, alive, block] {
        if (!alive.expired()) blockMoved(*block);
    };
    rt::Stage& stage = theStage();
    // An x of -1 means unset, so a sideways target must be 0 or more: block 5 goes to x 230, while
    // block 11 falls through to the upward move.
    if (move->x >= 0) {
        rt::Tween::start(stage, self, "x", rt::Ease::Linear, b.clip->x(), move->x, kMoveSeconds, done);
        return;
    }
    // Only this tween carries done; giving it to the diagonal one too would call blockMoved()
    // twice.
    rt::Tween::start(stage, self, "y", rt::Ease::Linear, b.clip->y(), move->y, kMoveSeconds, done);
    // One time in three it goes diagonally; the two tweens end together and count as one.
    if (roll == 3 || roll == 4)
        rt::Tween::start(stage, self, "x", rt::Ease::Linear, b.clip->x(), move->diagonalX, kMoveSeconds);
}

void MaskShelf::blockMoved(Block& b) {
    if (allMasksTaken()) removeBlockTaps();
    rt::DisplayObjectPtr self = b.clip->self();
    rt::Stage& stage = theStage();
    Block* block = &b;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    // Both axes run back whatever the move was, so one path serves sideways, upward and diagonal
    // moves. Equal durations let the x tween's callback stand for both.
    rt::Tween::start(stage, self, "y", rt::Ease::Linear, b.clip->y(), b.start.y, kBackSeconds);
    rt::Tween::start(stage, self, "x", rt::Ease::Linear, b.clip->x(), b.start.x, kBackSeconds, [this, alive, block] {
        if (alive.expired()) return;
        block->clip->setGlow(std::nullopt);
        setChildIndex(block->clip, block->depth);
        block->clip->setMouseEnabled(true);
    });
}

}  // namespace game
