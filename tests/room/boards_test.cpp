// The placement boards and the exit played on the play screen: the slot a
// piece fills, the input lock over each placement, the board's after frame
// and its compartment, the restore on coming back, and the escape.
#include "game/room/boards.h"

#include "game/room/hosts.h"
#include "game/state/my_var.h"
#include "room_fixture.h"

namespace {

using game::MyVar;

// Plays the placement boards by dropping held pieces on them and reading back the flags, clip
// labels, sound cues and input lock that result. BoardFill fills the board of its BoardCase to the
// end, watches the compartment open, then leaves and returns to see the finished state restored.
// RoomBoards sets flags in MyVar directly to start from a partly filled or nearly finished board,
// and covers refused drops and the escape after the last wood.
struct BoardCase {
    const char* board;
    std::vector<const char*> pieces;  // in the order they are dropped
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.board; }

class BoardFill : public roomfix::RoomTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardFill, FillsItsSlotsInOrderHoldsTheLockOnTheLastAndOpensItsCompartment) {
    const game::BoardRow& board = *game::boardBySymbol(GetParam().board);
    const game::HostRow& host = *game::hostBySymbol(board.symbol);
    enterGame();
    go(board.view);
    rt::Clip* box1 = clipInView("box1");
    ASSERT_NE(box1, nullptr);
    // The count comes from the board's row but the icons from the case, so a case has to list at
    // least as many pieces as its board has slots.
    const size_t n = board.pieces.size();
    for (size_t k = 1; k <= n; ++k) {
        give(GetParam().pieces[k - 1]);  // the bar shows the newest icon
        markCues();
        dropOn(GetParam().pieces[k - 1], "box1.mchit1");
        EXPECT_TRUE(MyVar.*board.pieces[k - 1]) << "piece " << k << " fills slot " << k << " whatever its icon";
        // Slot clips are numbered from box2: piece 1 lands in box2, and the fifth mask in box6.
        rt::Clip* slot = clipInView("box1.box" + std::to_string(k + 1));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->currentLabel(), "a2");
        EXPECT_TRUE(locked());
        EXPECT_EQ(cues(), std::vector<std::string>{"fix"});
        frames(10);
        EXPECT_EQ(slot->currentLabel(), "a3");
        EXPECT_EQ(locked(), k == n) << "piece " << k << ": the lock comes back except after the last";
    }
    EXPECT_TRUE(MyVar.*board.solved);
    if (host.afterFrame == 0) return;  // the woods board: the escape follows (below)
    markCues();
    // The 10 frames after the last drop took 10 / 30 s, about 333 ms, so 167 ms of the 500 remain;
    // 20 ms more carries the wait past the change, about 187 ms in all.
    waitMs(500 - 10 * 1000.0 / 30 + 20);  // the board changes 500 ms after the last drop
    EXPECT_EQ(frameOf("box1"), host.afterFrame);
    rt::Clip* compartment = clipInView(std::string("box1.") + host.hosted);
    ASSERT_NE(compartment, nullptr);
    EXPECT_TRUE(locked());
    frames(25);
    EXPECT_EQ(compartment->currentLabel(), "a3");
    EXPECT_FALSE(locked()) << "the compartment's opening gives the lock back";
    EXPECT_EQ(cues(), std::vector<std::string>{"door"});
    EXPECT_TRUE(MyVar.*host.secondStage);

    // Coming back: the after frame at once, the compartment open, no sound.
    go(game::viewByLabel(board.view)->downTo);
    // Marked between leaving and returning, so a cue played on the way out is not counted against
    // the silent return.
    markCues();
    go(board.view);
    EXPECT_EQ(frameOf("box1"), host.afterFrame);
    EXPECT_EQ(labelOf(std::string("box1.") + host.hosted), "a3");
    for (size_t k = 1; k <= n; ++k) EXPECT_EQ(labelOf("box1.box" + std::to_string(k + 1)), "a3");
    EXPECT_TRUE(cues().empty());
    EXPECT_FALSE(locked());
}

// In these orders no piece meets the slot of its own number: the masks go 4, 1, 5, 2, 3 into slots
// 1 to 5. A board that matched icons to slots would fail on the first drop.
INSTANTIATE_TEST_SUITE_P(room, BoardFill,
                         ::testing::Values(BoardCase{"masksBoard", {"Mask4", "Mask1", "Mask5", "Mask2", "Mask3"}},
                                           BoardCase{"shapesBoard", {"Shape2", "Shape4", "Shape1", "Shape3"}},
                                           BoardCase{"eyesBoard", {"Eye3", "Eye1", "Eye2"}},
                                           BoardCase{"woodsBoard", {"Wood2", "Wood1", "Wood4", "Wood3"}}),
                         [](const auto& info) { return std::string(info.param.board); });

class RoomBoards : public roomfix::RoomTest {};

TEST_F(RoomBoards, APartlyFilledBoardComesBackWithItsSlotsAtRestAndSilent) {
    // Set before the game is entered, so f28 has to show the slots from the flags alone, without a
    // drop.
    MyVar.eye1_hitted = MyVar.eye2_hitted = true;
    enterGame();
    go("f28");
    EXPECT_EQ(labelOf("box1.box2"), "a3");
    EXPECT_EQ(labelOf("box1.box3"), "a3");
    EXPECT_EQ(labelOf("box1.box4"), "a1");
    EXPECT_EQ(frameOf("box1"), 1);
    EXPECT_TRUE(cues().empty());
    EXPECT_FALSE(locked());
    // The mirror in f1 shows the same slots.
    go("f1");
    rt::Clip* mirror = bySymbol(gs().viewContent(), "eyesBoard");
    ASSERT_NE(mirror, nullptr);
    ASSERT_NE(mirror->clip("box2"), nullptr);
    ASSERT_NE(mirror->clip("box4"), nullptr);
    EXPECT_EQ(mirror->clip("box2")->currentLabel(), "a3");
    EXPECT_EQ(mirror->clip("box4")->currentLabel(), "a1");
}

TEST_F(RoomBoards, APieceOfAnotherKindOrOffTheBoardIsRefused) {
    enterGame();
    give("Eye1");
    give("Mask1");
    go("f7");
    dropOn("Eye1", "box1.mchit1");
    EXPECT_FALSE(MyVar.mask1_hitted);
    EXPECT_FALSE(MyVar.eye1_hitted);
    // Beside the hit shape, with the icon's whole box clear of it.
    rt::Rect hit = inView("box1.mchit1")->bounds(nullptr);
    // Goes 70 pixels to the left only when hit.x is above 120, which keeps the drop point beyond x
    // = 50; otherwise it goes 70 to the right of the shape.
    rt::Point beside = hit.x > 120 ? rt::Point{hit.x - 70, hit.y + hit.height / 2}
                                   : rt::Point{hit.x + hit.width + 70, hit.y + hit.height / 2};
    dropAt("Mask1", beside);
    EXPECT_FALSE(MyVar.mask1_hitted);
    waitMs(50);
    dropOn("Mask1", "box1.mchit1");
    EXPECT_TRUE(MyVar.mask1_hitted);
}

TEST_F(RoomBoards, TheLastWoodLeadsToTheEscapeAndTheCongratulationScreen) {
    MyVar.wood1_hitted = MyVar.wood2_hitted = MyVar.wood3_hitted = true;
    enterGame();
    give("Wood4");
    go("f32");
    dropOn("Wood4", "box1.mchit1");
    EXPECT_TRUE(MyVar.Woods_hitted);
    frames(10);
    EXPECT_TRUE(locked()) << "nothing gives the lock back: the escape runs without input";
    markCues();
    waitMs(500 - 10 * 1000.0 / 30 + 20);
    ASSERT_EQ(gs().currentView(), "f1");
    rt::Clip* exit = clipInView("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->currentFrame(), 3);
    rt::Clip* escape = exit->clip("escape");
    ASSERT_NE(escape, nullptr);
    frames(2);
    EXPECT_FALSE(gs().childByName("leftbtn")->visible());
    EXPECT_FALSE(gs().childByName("rightbtn")->visible());
    EXPECT_TRUE(cues().empty());
    frames(13);
    EXPECT_EQ(cues(), std::vector<std::string>{"con"}) << "on the escape's fifteenth frame";
    // With the 2 and 13 frames before, about 75 have run, some 12 more than the escape's 63, so it
    // has stopped there. Those 12 last about 400 ms, short of the 700 ms wait; the 720 ms below
    // completes it.
    frames(60);
    EXPECT_EQ(escape->currentFrame(), 63);
    EXPECT_EQ(flow().currentLabel(), "game") << "the win waits 700 ms after the last frame";
    waitMs(720);
    EXPECT_EQ(flow().currentLabel(), "cong");
    EXPECT_TRUE(MyVar.FinalGameScore);
}

}  // namespace
