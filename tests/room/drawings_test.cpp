// The room's drawings against its tables: every object the game drives has
// the frames, labels and named parts its row expects, stands in its
// close-up under the name the rules use, and has its mirror in the wall view
// the close-up is entered from.
#include <gtest/gtest.h>

#include "game/entry.h"
#include "game/play/drop_rules.h"
#include "game/room/animated_clips.h"
#include "game/room/boards.h"
#include "game/room/compartments.h"
#include "game/room/hosts.h"
#include "game/room/item_pictures.h"
#include "game/room/mask_shelf.h"
#include "room_fixture.h"

namespace {

// Compares the static symbol definitions in the art library with the game's tables; no play screen
// is built and no frame is played. The tests look a symbol up by name, ask which named child
// exists on a given frame, and compare that child's symbol with the one a table row or a fixed
// name calls for. Lookups answer null for something not drawn, and childOn answers null for a
// child that is absent on that frame, so the same helper proves both presence and absence. The
// frame numbers come mostly from the rows, so a changed row and its drawing have to change
// together.
const rt::SymbolDef* symbol(const std::string& name) { return game::artLibrary().find(name); }

// The placements of a symbol with this instance name.
std::vector<const rt::Placement*> placed(const rt::SymbolDef& def, const std::string& instance) {
    // One instance name may be placed several times over different frame ranges, so all matches
    // are kept. The pointers point into def.placements and last only as long as that list stays
    // unchanged.
    std::vector<const rt::Placement*> out;
    for (const rt::Placement& p : def.placements)
        if (p.instanceName == instance) out.push_back(&p);
    return out;
}

// Both ends of the range count and frames start at 1: a placement from 2 to 14 exists on frame 14
// but not on 15.
bool onFrame(const rt::Placement& p, int frame) { return frame >= p.from && frame <= p.to; }

// Whether the child named `instance` exists on `frame` (and which symbol it is).
const rt::Placement* childOn(const rt::SymbolDef& def, const std::string& instance, int frame) {
    // The first match in placement order wins. A name that exists only on other frames gives null,
    // which is what the tests for hidden items and controls rely on.
    for (const rt::Placement* p : placed(def, instance))
        if (onFrame(*p, frame)) return p;
    return nullptr;
}

// Whether a symbol places `symbolName` anywhere (as a mirror does).
bool places(const rt::SymbolDef& def, const std::string& symbolName) {
    // Compares the symbol, not the instance name, and ignores frames, so a mirror may carry
    // another instance name than its close-up object.
    for (const rt::Placement& p : def.placements)
        if (p.symbol == symbolName) return true;
    return false;
}

std::string labelsOf(const rt::SymbolDef& def) {
    std::string s;
    for (const auto& [name, frame] : def.labels) s += name + ":" + std::to_string(frame) + " ";
    return s;
}

// Checks only the labels listed, so a symbol may carry extra ones. EXPECT rather than ASSERT lets
// one run report every wrong label.
void expectLabels(const rt::SymbolDef& def, const std::vector<std::pair<std::string, int>>& labels) {
    for (const auto& [name, frame] : labels)
        EXPECT_EQ(def.labelFrame(name), frame) << def.name << " label " << name << " (has " << labelsOf(def) << ")";
}

class Compartments : public ::testing::TestWithParam<game::CompartmentRow> {};

TEST_P(Compartments, HaveTheirTimelineItemsAndControls) {
    const game::CompartmentRow& row = GetParam();
    const rt::SymbolDef* def = symbol(row.symbol);
    ASSERT_NE(def, nullptr) << row.symbol << " is not drawn";
    // The timeline must end exactly where closing comes to rest, which makes a5 below the label of
    // the last frame.
    EXPECT_EQ(def->frameCount, row.closing.rest);
    expectLabels(*def, {{"a1", 1},
                        {"a2", row.opening.first},
                        {"a3", row.opening.rest},
                        {"a4", row.closing.first},
                        {"a5", row.closing.rest}});
    for (const game::ItemPickup& item : row.items) {
        // Items are looked for on the frame where the opened compartment rests, since that is
        // where the player can take them.
        const rt::Placement* p = childOn(*def, item.child, row.opening.rest);
        ASSERT_NE(p, nullptr) << row.symbol << " has no " << item.child << " when open";
        EXPECT_EQ(p->symbol, "item." + std::string(game::itemPictureByChild(item.child)->item)) << item.child;
        EXPECT_EQ(childOn(*def, item.child, 1), nullptr) << item.child << " is inside, not in front of the closed door";
    }
    // Each control exists exactly in the state it belongs to.
    struct Control {
        const char* name;
        int onlyOn;
    };
    // The trigger belongs to frame 1, the close control to the open rest frame and the open
    // control to the closed rest frame. A compartment that has been closed again is therefore
    // reopened by another control than the one that first opened it. An empty trigger name or an
    // unset flag leaves that control out.
    std::vector<Control> controls;
    if (*row.trigger) controls.push_back({row.trigger, 1});
    if (row.toggle.closeFlag) controls.push_back({row.toggle.close, row.opening.rest});
    if (row.toggle.openFlag) controls.push_back({row.toggle.open, row.closing.rest});
    for (const Control& c : controls) {
        // Walks the whole timeline instead of only the rest frames. Comparing the two truth values
        // fails both for a control missing on its own frame and for one that lingers into the
        // moving frames.
        for (int f = 1; f <= def->frameCount; ++f)
            EXPECT_EQ(childOn(*def, c.name, f) != nullptr, f == c.onlyOn)
                << row.symbol << "." << c.name << " on frame " << f;
    }
    if (row.toggle.closeFlag) return;
    // A row without a close flag can't be shut again, so no child's name may start with either
    // word. rfind(stem, 0) looks only at position 0: "open1" gives 0 and fails, while "reopen"
    // gives npos and passes.
    for (const char* stem : {"open", "close"})
        for (const rt::Placement& p : def->placements)
            EXPECT_NE(p.instanceName.rfind(stem, 0), 0u) << row.symbol << " is one-way but has " << p.instanceName;
}

// The symbol becomes the suffix of the test's name. GoogleTest needs these suffixes unique and
// made of letters, digits and underscores, so a new row's symbol must fit that too.
INSTANTIATE_TEST_SUITE_P(room, Compartments, ::testing::ValuesIn(game::compartments()),
                         [](const auto& info) { return std::string(info.param.symbol); });

// A compartment with its own trigger stands in its close-up; the others
// stand on their host's after frame.
TEST(RoomDrawings, EachCompartmentStandsInItsCloseUpOrOnItsHostsAfterFrame) {
    for (const game::CompartmentRow& row : game::compartments()) {
        const rt::SymbolDef* view = symbol("view." + std::string(row.view));
        ASSERT_NE(view, nullptr) << row.view;
        if (*row.trigger) {
            const rt::Placement* p = childOn(*view, "box1", 1);
            ASSERT_NE(p, nullptr) << row.view << " has no box1";
            EXPECT_EQ(p->symbol, row.symbol) << row.view;
            continue;
        }
        const game::HostRow* host = nullptr;
        // The whole table is scanned, so if two hosts named the same view the later row would be
        // used.
        for (const game::HostRow& h : game::hosts())
            if (std::string(h.view) == row.view) host = &h;
        ASSERT_NE(host, nullptr) << row.symbol << " has no host in " << row.view;
        const rt::SymbolDef* hostDef = symbol(host->symbol);
        ASSERT_NE(hostDef, nullptr) << host->symbol << " is not drawn";
        const rt::Placement* box = childOn(*hostDef, host->hosted, host->afterFrame);
        ASSERT_NE(box, nullptr) << host->symbol << " holds no " << host->hosted << " on frame " << host->afterFrame;
        EXPECT_EQ(box->symbol, row.symbol) << host->symbol;
        // Together with the check on the after frame this means a host with a compartment needs an
        // after frame other than 1; otherwise the two checks would contradict each other.
        EXPECT_EQ(childOn(*hostDef, host->hosted, 1), nullptr) << host->symbol << " shows its compartment unsolved";
    }
}

TEST(RoomDrawings, EachHostStandsInItsCloseUpWithItsFrames) {
    for (const game::HostRow& row : game::hosts()) {
        const rt::SymbolDef* def = symbol(row.symbol);
        ASSERT_NE(def, nullptr) << row.symbol << " is not drawn";
        // A lower bound, not an exact count: an after frame of 2 needs at least two frames, and
        // one of 0 still needs the single frame any drawing has.
        EXPECT_GE(def->frameCount, std::max(1, row.afterFrame)) << row.symbol;
        const rt::SymbolDef* view = symbol("view." + std::string(row.view));
        ASSERT_NE(view, nullptr);
        const rt::Placement* p = childOn(*view, "box1", 1);
        ASSERT_NE(p, nullptr) << row.view << " has no box1";
        EXPECT_EQ(p->symbol, row.symbol) << row.view;
    }
}

TEST(RoomDrawings, BoardsHaveAHitShapeAndTheirSlotsInFillOrder) {
    for (const game::BoardRow& board : game::boards()) {
        const rt::SymbolDef* def = symbol(board.symbol);
        ASSERT_NE(def, nullptr) << board.symbol;
        EXPECT_NE(childOn(*def, "mchit1", 1), nullptr) << board.symbol << " has no mchit1";
        // Slots are numbered from 1, so k runs up to and including the number of pieces.
        for (int k = 1; k <= int(board.pieces.size()); ++k) {
            std::string slot = game::slotPath(k);
            const rt::Placement* p = childOn(*def, slot, 1);
            ASSERT_NE(p, nullptr) << board.symbol << " has no " << slot;
            EXPECT_EQ(p->symbol, game::slotSymbol(board, k));
            // Boards with a second frame must keep each slot on it, or placed pieces would vanish
            // when the board moves on. Boards of one frame skip this.
            if (def->frameCount >= 2) {
                EXPECT_NE(childOn(*def, slot, 2), nullptr) << slot << " stays on the after frame";
            }
            const rt::SymbolDef* s = symbol(p->symbol);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->frameCount, 11) << p->symbol;
            expectLabels(*s, {{"a1", 1}, {"a2", 2}, {"a3", 11}});
        }
        // Asks for the slot just past the last piece: with four pieces, slot 5 must be absent.
        EXPECT_EQ(childOn(*def, game::slotPath(int(board.pieces.size()) + 1), 1), nullptr)
            << board.symbol << " has a slot too many";
    }
}

// Every object of a close-up has its twin in the wall view that leads to it:
// the same symbol (hosted compartments ride inside their host's mirror).
TEST(RoomDrawings, EveryCloseUpObjectHasItsMirrorInItsWall) {
    struct Twin {
        std::string symbol, wall;
    };
    std::vector<Twin> twins;
    for (const game::CompartmentRow& r : game::compartments())
        if (*r.trigger) twins.push_back({r.symbol, r.mirrorIn});
    for (const game::HostRow& r : game::hosts())
        if (*r.mirrorIn) twins.push_back({r.symbol, r.mirrorIn});  // an inspect view's content has none
    // The key lock comes from the table of animated clips, which neither loop above reads, so its
    // twin is added by hand.
    twins.push_back({"keyLock", "f2"});
    for (const Twin& t : twins) {
        const rt::SymbolDef* wall = symbol("view." + t.wall);
        ASSERT_NE(wall, nullptr);
        EXPECT_TRUE(places(*wall, t.symbol)) << t.wall << " has no mirror of " << t.symbol;
    }
}

TEST(RoomDrawings, TheKeyLockTurnsOverItsFramesAndTakesTheKeyOnItsHitShape) {
    const game::AnimatedRow& row = *game::animatedBySymbol("keyLock");
    const rt::SymbolDef* def = symbol(row.symbol);
    ASSERT_NE(def, nullptr);
    // The animation's rest frame is also the last frame, so the lock can't run on past a3.
    EXPECT_EQ(def->frameCount, row.animation.rest);
    expectLabels(*def, {{"a1", 1}, {"a2", row.animation.first}, {"a3", row.animation.rest}});
    EXPECT_NE(childOn(*def, "mchit1", 1), nullptr);
    const rt::Placement* inView = childOn(*symbol("view.f5"), "box1", 1);
    ASSERT_NE(inView, nullptr);
    EXPECT_EQ(inView->symbol, "keyLock");
}

TEST(RoomDrawings, TheCabinetDoorHasItsFiveStatesAndHoldsTheShelfWhileOpen) {
    const rt::SymbolDef* door = symbol("shelfDoor");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->frameCount, 25);
    expectLabels(*door, {{"a1", 1}, {"a2", 2}, {"a3", 14}, {"a4", 15}, {"a5", 25}});
    // The trigger is gone from frame 2 on, so a door that has started to open offers nothing to
    // tap a second time.
    for (int f = 1; f <= 25; ++f) EXPECT_EQ(childOn(*door, "Move1", f) != nullptr, f == 1) << "Move1 on frame " << f;
    const rt::Placement* shelf = childOn(*door, "box", 14);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->symbol, "maskShelf");
    const rt::Placement* inView = childOn(*symbol("view.f6"), "door", 1);
    ASSERT_NE(inView, nullptr);
    EXPECT_EQ(inView->symbol, "shelfDoor");

    const rt::SymbolDef* def = symbol("maskShelf");
    ASSERT_NE(def, nullptr);
    for (int n = 1; n <= 15; ++n) EXPECT_NE(childOn(*def, "m" + std::to_string(n), 1), nullptr) << "block m" << n;
    for (int k = 1; k <= 5; ++k) {
        const rt::Placement* mask = childOn(*def, "mask" + std::to_string(k), 1);
        ASSERT_NE(mask, nullptr) << "mask" << k;
        EXPECT_EQ(mask->symbol, "item.Mask" + std::to_string(k));
    }
    EXPECT_NE(childOn(*def, "Key2", 1), nullptr);
    // The masks lie under the blocks.
    size_t lastMask = 0, firstBlock = def->placements.size();
    // The index in the placements stands for depth, later ones lying on top. The highest mask
    // index must stay below the lowest block index, or a mask would show through before its block
    // is moved.
    for (size_t i = 0; i < def->placements.size(); ++i) {
        const std::string& n = def->placements[i].instanceName;
        if (n.rfind("mask", 0) == 0) lastMask = std::max(lastMask, i);
        // Mask names start with 'm' too; the digit in second place tells "m12" from "mask1". The
        // cast is needed because isdigit is undefined for negative char values.
        if (n.size() > 1 && n[0] == 'm' && std::isdigit(static_cast<unsigned char>(n[1])))
            firstBlock = std::min(firstBlock, i);
    }
    EXPECT_LT(lastMask, firstBlock);
}

TEST(RoomDrawings, TheExitHoldsTheEscapeOnItsThirdFrame) {
    const rt::SymbolDef* def = symbol("exitDoor");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->frameCount, 3);
    const rt::Placement* escape = childOn(*def, "escape", 3);
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(childOn(*def, "escape", 1), nullptr);
    // The escape is a clip with a timeline of its own, 63 frames long, inside the single third
    // frame of the door.
    EXPECT_EQ(symbol(escape->symbol)->frameCount, 63);
    const rt::Placement* inWall = childOn(*symbol("view.f1"), "exit", 1);
    ASSERT_NE(inWall, nullptr);
    EXPECT_EQ(inWall->symbol, "exitDoor");
}

}  // namespace
