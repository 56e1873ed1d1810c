// The thirteen compartments played on the play screen, one table-driven walk:
// opened by their trigger or by their host's solved flag, each item taken,
// closed and opened again where they toggle, left and come back to, with the
// label, the flags, the held list, the cues and the input lock at each step;
// and their mirrors showing the same state in silence.
#include "game/room/compartments.h"

#include "game/room/hosts.h"
#include "game/room/item_pictures.h"
#include "game/state/my_var.h"
#include "room_fixture.h"

namespace {

using game::MyVar;

const game::HostRow* hostOf(const game::CompartmentRow& row) {
    for (const game::HostRow& h : game::hosts())
        if (std::string(h.view) == row.view) return &h;
    return nullptr;
}

class CompartmentWalk : public roomfix::RoomTest, public ::testing::WithParamInterface<game::CompartmentRow> {
protected:
    const game::CompartmentRow& row() { return GetParam(); }
    // The compartment's path in its view.
    std::string path() {
        const game::HostRow* h = hostOf(row());
        return *row().trigger || !h ? std::string("box1") : std::string("box1.") + h->hosted;
    }
    rt::Clip* compartment() { return clipInView(path()); }
    std::string label() { return compartment() ? compartment()->currentLabel() : "<none>"; }
    void solveHost() {
        const game::HostRow* h = hostOf(row());
        if (!h) return;
        MyVar.*h->solved = true;
        if (h->alsoSolved) MyVar.*h->alsoSolved = true;
    }
    bool taken(const game::ItemPickup& item) { return MyVar.*game::itemPictureByChild(item.child)->taken; }
    void playAnimation(const game::StateAnimation& a) { frames(a.rest - a.first + 2); }
    void leaveAndComeBack() {
        go(game::viewByLabel(row().view)->downTo);
        markCues();
        go(row().view);
    }
};

TEST_P(CompartmentWalk, OpensGivesItsItemsAndRestoresFromItsFlags) {
    enterGame();
    // Solved while the player stands in the close-up, as in play: a mirror
    // seen first would open (and mark as seen) the compartment in silence.
    solveHost();
    go(row().view);
    ASSERT_NE(compartment(), nullptr) << path() << " in " << row().view;

    // Opening: by the trigger, or by itself the first time its host shows it.
    if (*row().trigger) {
        EXPECT_EQ(label(), "a1");
        EXPECT_FALSE(locked());
        rt::Point trigger = centreOf(inView(path() + "." + row().trigger));
        tapInView(path() + "." + row().trigger);
        EXPECT_TRUE(MyVar.*row().opened) << "the trigger's flag is set at the tap";
        stage->pointerDown(1, trigger);  // disarmed: a second tap does nothing
        stage->pointerUp(1, trigger);
    }
    frames(2);
    EXPECT_TRUE(locked()) << "the opening holds the input lock";
    EXPECT_EQ(cues(), std::vector<std::string>{"door"});
    playAnimation(row().opening);
    EXPECT_EQ(label(), "a3");
    EXPECT_FALSE(locked());
    EXPECT_TRUE(MyVar.*row().opened);

    // A toggle closes and opens again with its items still inside.
    if (row().toggle.closeFlag) {
        markCues();
        tapInView(path() + "." + row().toggle.close);
        EXPECT_TRUE(MyVar.*row().toggle.closeFlag);
        EXPECT_TRUE(locked());
        playAnimation(row().closing);
        EXPECT_EQ(label(), "a5");
        EXPECT_FALSE(locked());
        leaveAndComeBack();
        EXPECT_EQ(label(), "a5") << "closed by the player, it comes back closed";
        EXPECT_TRUE(cues().empty()) << "and silent";
        tapInView(path() + "." + row().toggle.open);
        EXPECT_FALSE(MyVar.*row().toggle.closeFlag);
        EXPECT_TRUE(MyVar.*row().toggle.openFlag);
        EXPECT_TRUE(locked());
        playAnimation(row().opening);
        EXPECT_EQ(label(), "a3");
    }

    // The items, one by one; the door stays open while one is left.
    for (size_t i = 0; i < row().items.size(); ++i) {
        const game::ItemPickup& item = row().items[i];
        const std::string icon = game::itemPictureByChild(item.child)->item;
        markCues();
        tapInView(path() + "." + item.child);
        EXPECT_TRUE(taken(item)) << item.child << ": its flag is set at the tap";
        EXPECT_TRUE(locked());
        EXPECT_EQ(cues(), std::vector<std::string>{"collect"});
        waitMs(800);
        EXPECT_NE(heldList().find(icon), std::string::npos) << heldList();
        bool last = i + 1 == row().items.size();
        if (!last) {
            EXPECT_FALSE(locked());
            EXPECT_EQ(label(), "a3") << "one item left: it stays open";
            leaveAndComeBack();
            EXPECT_EQ(label(), "a3");
            EXPECT_FALSE(inView(path() + "." + item.child)->visible()) << "the taken item stays gone";
            EXPECT_TRUE(inView(path() + "." + row().items[i + 1].child)->visible());
            EXPECT_TRUE(cues().empty());
        }
    }
    // The last item closes it for good.
    EXPECT_TRUE(locked()) << "the closing takes the lock again";
    playAnimation(row().closing);
    EXPECT_EQ(label(), "a5");
    EXPECT_FALSE(locked());
    const std::vector<std::string> closing = cues();
    EXPECT_EQ(std::count(closing.begin(), closing.end(), "door"), 1);
    leaveAndComeBack();
    EXPECT_EQ(label(), "a5");
    EXPECT_TRUE(cues().empty());
    if (row().toggle.openFlag) {
        tapInView(path() + "." + row().toggle.open);
        frames(3);
        EXPECT_EQ(label(), "a5") << "an emptied compartment does not open again";
        EXPECT_FALSE(locked());
    }
}

INSTANTIATE_TEST_SUITE_P(room, CompartmentWalk, ::testing::ValuesIn(game::compartments()),
                         [](const auto& info) { return std::string(info.param.symbol); });

// A compartment's mirror in its wall view shows its twin's state, and plays
// no cue and takes no lock doing it.
class CompartmentMirror : public CompartmentWalk {};

TEST_P(CompartmentMirror, ShowsItsTwinsStateSilently) {
    struct Case {
        const char* what;
        bool solved, seen, closed, emptied;
        const char* label;
    };
    const Case cases[] = {
        {"never opened", false, false, false, false, "a1"},
        {"revealed, its opening not yet seen", true, false, false, false, "a3"},
        {"open", true, true, false, false, "a3"},
        {"closed by the player", true, true, true, false, "a5"},
        {"emptied", true, true, false, true, "a5"},
    };
    enterGame();
    const bool revealed = !*row().trigger;
    for (const Case& c : cases) {
        if (revealed ? !c.solved : c.solved != c.seen) continue;  // states the level cannot reach
        if (c.closed && !row().toggle.closeFlag) continue;
        MyVar = game::MyVarRecord();
        if (c.solved) solveHost();
        if (c.seen) MyVar.*row().opened = true;
        if (c.closed) MyVar.*row().toggle.closeFlag = true;
        if (c.emptied)
            for (const game::ItemPickup& item : row().items) MyVar.*game::itemPictureByChild(item.child)->taken = true;
        go(row().mirrorIn == std::string("main") ? "f1" : "main");  // away first, so the wall is built afresh
        go(row().mirrorIn);
        markCues();
        frames(30);
        rt::Clip* mirror = bySymbol(gs().viewContent(), row().symbol);
        ASSERT_NE(mirror, nullptr) << row().mirrorIn << " has no mirror of " << row().symbol;
        EXPECT_EQ(mirror->currentLabel(), c.label) << c.what;
        EXPECT_TRUE(cues().empty()) << c.what;
        EXPECT_FALSE(locked()) << c.what;
        if (c.solved) {
            EXPECT_TRUE(MyVar.*row().opened) << c.what << ": the mirror's a3 sets the second stage too";
        }
        for (const game::ItemPickup& item : row().items) {
            rt::DisplayObject* picture = mirror->childByName(item.child);
            if (picture) {
                EXPECT_EQ(picture->visible(), !c.emptied) << c.what << ": " << item.child;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(room, CompartmentMirror, ::testing::ValuesIn(game::compartments()),
                         [](const auto& info) { return std::string(info.param.symbol); });

}  // namespace
