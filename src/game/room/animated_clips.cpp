#include "animated_clips.h"

#include "game/play/game_screen.h"
#include "game/services.h"
#include "runtime/timer.h"

namespace game {

namespace {
using V = MyVarRecord;
}

const std::vector<AnimatedRow>& animatedClips() {
    static const std::vector<AnimatedRow> rows = {
        // The key turns in the cabinet's lock; the lock stays taken until f6 shows.
        {.symbol = "keyLock",
         .view = "f5",
         .mirrorIn = "f2",
         .done = &V::key1_hitted,
         .animation = {.first = 2, .release = 0, .rest = 8, .cue = "key"},
         .handOnView = "f6"},
        // The cover of compartment B slides aside.
        {.symbol = "coverBoard.cover",
         .view = "f8",
         .mirrorIn = "f2",
         .done = &V::Move2,
         .trigger = "Move2",
         .animation = {.first = 2, .release = 9, .rest = 10, .cue = "move"},
         .parentFrame = 2},
        // The cover over the dusty painting.
        {.symbol = "brushBoard.cover",
         .view = "f20",
         .mirrorIn = "f1",
         .done = &V::Move6,
         .trigger = "Move6",
         .animation = {.first = 2, .release = 11, .rest = 12, .cue = "move"},
         .parentFrame = 2},
        // The screws of the plate, taken out by the Screwdriver's drop.
        {.symbol = "screwPlate.box2",
         .view = "f10",
         .mirrorIn = "f3",
         .done = &V::screwdriver_hitted,
         .animation = {.first = 2, .release = 13, .rest = 14},
         .parentFrame = 2},
        // The plate's panel behind the screws, with Shape2.
        {.symbol = "screwPlate.box",
         .view = "f10",
         .mirrorIn = "f3",
         .entry = Entry::Hosted,
         .animation = {.first = 2, .release = 15, .rest = 16},
         .setsOnRest = &V::screwdriver1_hitted,
         .items = {{.child = "shape2", .inPlace = false, .x = 16, .y = 26, .scale = 2}}},
        // The coin goes into the slot of clue 3's board.
        {.symbol = "coinBoard.box2",
         .view = "f26",
         .mirrorIn = "f2",
         .done = &V::coin_hitted,
         .animation = {.first = 2, .release = 10, .rest = 11},
         .parentFrame = 2},
        // The opened hairpin goes into the lens board's slot.
        {.symbol = "lensBoard.box2",
         .view = "f14",
         .mirrorIn = "f2",
         .done = &V::hairpin_hitted,
         .animation = {.first = 2, .release = 38, .rest = 39},
         .hidesDownArrow = true,
         .parentFrame = 2},
        // The book's cover opens; half a second later the page shows.
        {.symbol = "bookPages.cover",
         .view = "f22",
         .done = &V::Move7,
         .trigger = "Move7",
         .animation = {.first = 2, .release = 8, .rest = 9, .cue = "butsound"},
         .parentFrame = 2,
         .parentDelayMs = 500},
        // Clue 1: the paper the Scissors cut, unfolding.
        {.symbol = "clue1",
         .view = "f16",
         .mirrorIn = "f3",
         .done = &V::scissors_hitted,
         .animation = {.first = 2, .release = 50, .rest = 51},
         .setsOnRest = &V::Clue1_check},
        // The small box of Box1 opens the first time and offers the hairpin.
        {.symbol = "smallBox",
         .view = "f12",
         .entry = Entry::PlayOnce,
         .done = &V::boxopened,
         .animation = {.first = 2, .release = 25, .rest = 26, .cue = "door"},
         .setsOnRest = &V::boxopened,
         .items = {{.child = "hairpin", .scale = 2, .taken = &V::hairpin_taken, .icon = "Hairpin"}},
         .afterPickup = {.removesIcon = "Box1", .returnsToView = true}},
        // The second box opens the first time and offers the coin.
        {.symbol = "box2Contents",
         .view = "f25",
         .entry = Entry::PlayOnce,
         .done = &V::box2opened,
         .animation = {.first = 2, .release = 32, .rest = 33, .cue = "door"},
         .setsOnRest = &V::box2opened,
         .items = {{.child = "coin", .inPlace = false, .x = -12, .y = 21, .scale = 4}},
         .afterPickup = {.removesIcon = "Box2", .returnsToView = true}},
        // The four digits behind their shutters on clue 3's board, revealed once.
        {.symbol = "coinBoard.box.num1",
         .view = "f26",
         .mirrorIn = "f2",
         .entry = Entry::Hosted,
         .animation = {.first = 2, .release = 13, .rest = 14},
         .setsOnRest = &V::coin1_hitted},
        {.symbol = "coinBoard.box.num2",
         .view = "f26",
         .mirrorIn = "f2",
         .entry = Entry::Hosted,
         .animation = {.first = 2, .release = 13, .rest = 14},
         .setsOnRest = &V::coin1_hitted},
        {.symbol = "coinBoard.box.num3",
         .view = "f26",
         .mirrorIn = "f2",
         .entry = Entry::Hosted,
         .animation = {.first = 2, .release = 13, .rest = 14},
         .setsOnRest = &V::coin1_hitted},
        {.symbol = "coinBoard.box.num4",
         .view = "f26",
         .mirrorIn = "f2",
         .entry = Entry::Hosted,
         .animation = {.first = 2, .release = 13, .rest = 14},
         .setsOnRest = &V::coin1_hitted},
        // The three liquids poured into the beaker, each moving it on a stage.
        {.symbol = "beaker.blue",
         .view = "f30",
         .done = &V::liquid1_hitted,
         .animation = {.first = 2, .release = 28, .rest = 29, .cue = "pour"},
         .parentFrame = 2},
        {.symbol = "beaker.green",
         .view = "f30",
         .done = &V::liquid2_hitted,
         .animation = {.first = 2, .release = 28, .rest = 29, .cue = "pour"},
         .parentFrame = 3},
        {.symbol = "beaker.red",
         .view = "f30",
         .done = &V::liquid3_hitted,
         .animation = {.first = 2, .release = 28, .rest = 29, .cue = "pour"},
         .parentFrame = 4},
        // The mixture (clue 4) forms the first time the beaker is full.
        {.symbol = "beaker.maroon",
         .view = "f30",
         .entry = Entry::PlayOnce,
         .done = &V::Clue4_check,
         .animation = {.first = 2, .release = 14, .rest = 15},
         .setsOnRest = &V::Clue4_check},
    };
    return rows;
}

const AnimatedRow* animatedBySymbol(const std::string& symbol) { return rowBySymbol(animatedClips(), symbol); }

void AnimatedClip::setup() {
    row_ = symbol() ? animatedBySymbol(symbol()->name) : nullptr;
    if (!row_) return;
    if (row_->entry != Entry::Hosted) {
        addFrameScript(1, [this] {
            if (row_->done && MyVar.*row_->done) {
                gotoAndStop("a3");
                return;
            }
            if (row_->entry == Entry::PlayOnce) return;  // plays on into its animation
            stop();
            if (*row_->trigger)
                arm(childByName(row_->trigger), row_->trigger, [this] {
                    MyVar.*row_->done = true;
                    gotoAndPlay("a2");
                });
        });
    }
    addStateAnimation(
        row_->animation,
        [this] {
            if (!row_->hidesDownArrow || mirror()) return;
            if (GameScreen* gs = screen())
                if (DisplayObject* down = gs->childByName("downbtn")) down->setVisible(false);
        },
        [this] { rest(); });
}

void AnimatedClip::rest() {
    if (row_->setsOnRest) MyVar.*row_->setsOnRest = true;
    for (const ItemPickup& item : row_->items) {
        DisplayObject* o = childByName(item.child);
        Flag taken = takenFlag(item);
        if (!o || !taken) continue;
        if (MyVar.*taken) {
            o->setVisible(false);
            continue;
        }
        arm(o, item.child, [this, o, item] {
            GameScreen* gs = screen();
            AfterPickup after = row_->afterPickup;
            pickUp(*o, item, [gs, after] {
                if (!gs) return;
                if (*after.removesIcon)
                    if (DisplayObject* ic = gs->icon(after.removesIcon)) {
                        ic->setVisible(false);
                        gs->invSpliceFun(ic);
                    }
                if (after.returnsToView) gs->returnToView();
            });
        });
    }
    if (*row_->handOnView && !mirror()) {
        if (GameScreen* gs = screen()) gs->gotoView(row_->handOnView);
        return;
    }
    if (row_->parentFrame <= 0) return;
    auto* host = dynamic_cast<rt::Clip*>(parent());
    if (!host) return;
    if (row_->parentDelayMs <= 0) {
        host->gotoAndStop(row_->parentFrame);
        return;
    }
    std::weak_ptr<DisplayObject> alive = host->weak_from_this();
    int frame = row_->parentFrame;
    rt::Timer::after(theStage(), row_->parentDelayMs, [alive, frame] {
        // A view left meanwhile: the hand-on acts on nothing.
        if (auto h = alive.lock(); h && h->onStage()) static_cast<rt::Clip&>(*h).gotoAndStop(frame);
    });
}

}  // namespace game
