/*
 * Opens and closes the containers of the room from one table of flags, items and frame ranges. An
 * opening ends in restOpen, which arms the items and the close control, or goes on to a5 if the
 * container is empty or was left closed. A closing ends in restClosed, which arms the open control
 * only while something is left inside. The flags carry this state from one showing to the next, so
 * their order relative to the jumps between frames matters.
 */
#include "compartments.h"

#include "game/room/item_pictures.h"

namespace game {

namespace {
using V = MyVarRecord;
constexpr const char* door = "door";
}  // namespace

const std::vector<CompartmentRow>& compartments() {
    // The numbers in opening and closing are first frame, release frame and resting frame. In
    // compartment1 the opening starts at 2, releases at 7 and rests at 8, and the closing starts
    // at 9. In these rows the release is one frame before the rest and the closing starts right
    // after the open rest, so a change to one number moves its neighbours too.
    static const std::vector<CompartmentRow> rows = {
        {.symbol = "compartment1",
         .view = "f9",
         .mirrorIn = "f1",
         .trigger = "Move3",
         .opened = &V::Move3,
         .toggle = {"open1", &V::open1, "close1", &V::close1},
         .items = {{.child = "screwdriver", .scale = 2.5}},
         .opening = {2, 7, 8, door},
         .closing = {9, 15, 16, door}},
        {.symbol = "compartment2",
         .view = "f11",
         .mirrorIn = "f3",
         .trigger = "Move4",
         .opened = &V::Move4,
         .toggle = {"open2", &V::open2, "close2", &V::close2},
         .items = {{.child = "box1", .scale = 2}},
         .opening = {2, 8, 9, door},
         .closing = {10, 17, 18, door}},
        {.symbol = "compartment3",
         .view = "f14",
         .mirrorIn = "f2",
         .trigger = "",
         .opened = &V::Puzz_Done,
         .toggle = {"open3", &V::open3, "close3", &V::close3},
         .items = {{.child = "shape3", .scale = 4}},
         .opening = {2, 9, 10, door},
         .closing = {11, 18, 19, door}},
        {.symbol = "compartment4",
         .view = "f17",
         .mirrorIn = "f2",
         .trigger = "",
         .opened = &V::Check_1,
         .toggle = {"open4", &V::open4, "close4", &V::close4},
         .items = {{.child = "shape4", .scale = 3}},
         .opening = {2, 7, 8, door},
         .closing = {9, 16, 17, door}},
        {.symbol = "compartment5",
         .view = "f18",
         .mirrorIn = "f3",
         .trigger = "",
         .opened = &V::Shapes1_hitted,
         .toggle = {"open5", &V::open5, "close5", &V::close5},
         .items = {{.child = "liquid2", .scale = 2.5}, {.child = "wood2", .scale = 4}},
         .opening = {2, 8, 9, door},
         .closing = {10, 17, 18, door}},
        {.symbol = "compartment6",
         .view = "f19",
         .mirrorIn = "main",
         .trigger = "Move5",
         .opened = &V::Move5,
         .toggle = {"open6", &V::open6, "close6", &V::close6},
         .items = {{.child = "brush", .scale = 2.5}},
         .opening = {2, 8, 9, door},
         .closing = {10, 17, 18, door}},
        {.symbol = "compartment7",
         .view = "f28",
         .mirrorIn = "f1",
         .trigger = "",
         .opened = &V::Eyes1_hitted,
         .toggle = {"open7", &V::open7, "close7", &V::close7},
         .items = {{.child = "liquid3", .scale = 2.3}, {.child = "wood3", .scale = 4}},
         .opening = {2, 8, 9, door},
         .closing = {10, 17, 18, door}},
        {.symbol = "compartment8",
         .view = "f29",
         .mirrorIn = "f2",
         .trigger = "Move8",
         .opened = &V::Move8,
         .toggle = {"open8", &V::open8, "close8", &V::close8},
         .items = {{.child = "beaker", .scale = 1.6}},
         .opening = {2, 7, 8, door},
         .closing = {9, 15, 16, door}},
        {.symbol = "compartment9",
         .view = "f31",
         .mirrorIn = "f3",
         .trigger = "",
         .opened = &V::Move_9,
         .toggle = {"open9", &V::open9, "close9", &V::close9},
         .items = {{.child = "wood4", .inPlace = false, .x = 4, .y = 8, .scale = 3}},
         .opening = {2, 7, 8, door},
         .closing = {9, 15, 16, door}},
        {.symbol = "compartmentA",
         .view = "f7",
         .mirrorIn = "main",
         .trigger = "",
         .opened = &V::Masks1_hitted,
         .toggle = {},
         .items = {{.child = "liquid1", .inPlace = false, .x = 28, .y = 3, .scale = 3},
                   {.child = "wood1", .inPlace = false, .x = 28, .y = 2, .scale = 3}},
         .opening = {2, 9, 10, door},
         .closing = {11, 18, 19, door}},
        {.symbol = "compartmentB",
         .view = "f8",
         .mirrorIn = "f2",
         .trigger = "",
         .opened = &V::Move_2,
         .toggle = {},
         .items = {{.child = "shape1", .inPlace = false, .x = 13, .y = 23, .scale = 4}},
         .opening = {2, 9, 10, door},
         .closing = {11, 19, 20, door}},
        {.symbol = "compartmentC",
         .view = "f27",
         .mirrorIn = "main",
         .trigger = "",
         .opened = &V::Check_3,
         .toggle = {},
         .items = {{.child = "eye3", .scale = 1.5}},
         .opening = {2, 9, 10, door},
         .closing = {11, 20, 21, door}},
        {.symbol = "compartmentD",
         .view = "f23",
         .mirrorIn = "f1",
         .trigger = "",
         .opened = &V::Check_2,
         .toggle = {},
         .items = {{.child = "eye2", .scale = 1.5}},
         .opening = {2, 8, 9, door},
         .closing = {10, 17, 18, door}},
    };
    return rows;
}

const CompartmentRow* compartmentBySymbol(const std::string& symbol) { return rowBySymbol(compartments(), symbol); }

// True once no item with a taken flag is still untaken; an item without such a flag is ignored. In
// compartment5, taking liquid2 alone leaves this false until wood2 is taken as well. It reads
// row_, so setup must have found the row first.
bool Compartment::empty() const {
    for (const ItemPickup& item : row_->items) {
        Flag taken = takenFlag(item);
        if (taken && !(MyVar.*taken)) return false;
    }
    return true;
}

void Compartment::setup() {
    row_ = symbol() ? compartmentBySymbol(symbol()->name) : nullptr;
    // An unknown symbol leaves the clip without scripts, and the handlers below rely on that when
    // they use row_ without a test.
    if (!row_) return;
    // Compartments with a trigger rest closed until it is tapped; the others
    // have no frame-1 action and open the moment their host shows them.
    if (*row_->trigger) {
        addFrameScript(1, [this] {
            stop();
            // A container opened before skips its trigger and goes to a3, where restOpen decides
            // whether it stays open or moves on to a5.
            if (MyVar.*row_->opened) {
                gotoAndStop("a3");
                return;
            }
            arm(childByName(row_->trigger), row_->trigger, [this] {
                // The flag is set before the animation plays, so if the player leaves halfway the
                // next showing still finds the container opened.
                MyVar.*row_->opened = true;
                gotoAndPlay("a2");
            });
        });
    }
    addStateAnimation(
        row_->opening,
        [this] {
            // Both flags are cleared as the opening starts. With close1 still set from an earlier
            // closing, restOpen would send compartment1 to a5 the moment it reached a3. The
            // one-way rows have null flags here, hence the tests.
            if (row_->toggle.openFlag) MyVar.*row_->toggle.openFlag = false;
            if (row_->toggle.closeFlag) MyVar.*row_->toggle.closeFlag = false;
        },
        [this] { restOpen(); });
    addStateAnimation(row_->closing, nullptr, [this] { restClosed(); });
}

// Settles what an open container offers. There are three ways out: an empty one goes to a5, a
// one-way one stays open with its items armed, and a toggling one either arms its close control or
// follows its close flag to a5.
void Compartment::restOpen() {
    MyVar.*row_->opened = true;  // the second stage of a revealed compartment: its opening has been seen
    if (empty()) {
        // The item pictures are hidden because the taken flags, not the clip's frames, know that
        // they are gone. The jump to a5 skips the closing animation, and restClosed then finds
        // nothing to arm.
        for (const ItemPickup& item : row_->items)
            if (DisplayObject* o = childByName(item.child)) o->setVisible(false);
        gotoAndStop("a5");
        return;
    }
    armItems();
    // A one-way row has no close flag and therefore no close control, so only taking its last item
    // closes it.
    if (!row_->toggle.closeFlag) return;
    // Set when the player closed the container with items still inside. A new showing passes
    // through a3 on its way here, and this jump puts it back to closed.
    if (MyVar.*row_->toggle.closeFlag) {
        gotoAndStop("a5");
        return;
    }
    arm(childByName(row_->toggle.close), row_->toggle.close, [this] {
        // The items are disarmed before the door moves, so a tap during the closing cannot pick
        // one up.
        disarmItems();
        MyVar.*row_->toggle.closeFlag = true;
        gotoAndPlay("a4");
    });
}

// Makes the remaining items tappable. An item is passed over if its picture is absent from this
// clip, if it has no taken flag, or if it is already taken.
void Compartment::armItems() {
    for (const ItemPickup& item : row_->items) {
        Flag taken = takenFlag(item);
        DisplayObject* o = childByName(item.child);
        if (!o || !taken || MyVar.*taken) continue;
        arm(o, item.child, [this, o, item] {
            // The step after the pickup may run once the clip has gone, so it holds a weak pointer
            // and tests that, and the stage, before touching the clip.
            std::weak_ptr<DisplayObject> alive = weak_from_this();
            pickUp(*o, item, [this, alive] {
                // The last item taken closes the compartment; with one left it stays open.
                if (!alive.expired() && onStage() && empty()) gotoAndPlay("a4");
            });
        });
    }
}

// Uses the same child names as armItems, which is what pairs the two calls; a change to the name
// in one must be made in the other.
void Compartment::disarmItems() {
    for (const ItemPickup& item : row_->items) disarm(childByName(item.child), item.child);
}

void Compartment::restClosed() {
    if (!row_->toggle.openFlag || empty()) return;  // one-way, or emptied: closed for good
    arm(childByName(row_->toggle.open), row_->toggle.open, [this] {
        gotoAndPlay("a2");
        // The opening's start step clears this flag, so it is set after the jump to a2 and not
        // before.
        MyVar.*row_->toggle.openFlag = true;
    });
}

}  // namespace game
