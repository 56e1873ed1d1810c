// The hairpin and the lens: the small box, the opened hairpin taken at once,
// its insertion into the lens board, the intro and the lens chase.
#include "game/room/lens_puzzle.h"
#include "game/state/my_var.h"
#include "room_fixture.h"

namespace {

using game::MyVar;

// Plays the hairpin's steps and the chase on a play screen driven by the room fixture. Tests give
// items or set MyVar flags, enter a view, send taps, drops or pointer moves, let frames or
// milliseconds pass, and then read the flags, the input lock, the held list and the clip frames.
// Flags that describe an earlier state are set before enterGame and before the view is shown, so
// the view comes up in that state.
class Lens : public roomfix::RoomTest {
protected:
    // Null when the board holds no running puzzle clip, which the solved board's test uses as its
    // proof.
    game::LensPuzzle* puzzle() { return dynamic_cast<game::LensPuzzle*>(inView("box1.box.puzMc")); }
    rt::Point lensPoint() { return centreOf(inView("box1.box.puzMc.lens")); }
    // A finger pressed where the lens is and kept on it for n frames.
    void followLens(int n) {
        // The lens moves during each frame, so the finger is put on its new place afterwards,
        // ready for the next frame. The finger stays down at the end; a test that goes on to tap
        // elsewhere has to lift it first.
        rt::Point p = lensPoint();
        stage->pointerDown(1, p);
        for (int i = 0; i < n; ++i) {
            frames(1);
            p = lensPoint();
            stage->pointerMove(1, p);
        }
    }
    void startChase() {
        MyVar.hairpin_hitted = MyVar.hairpin1_hitted = true;
        enterGame();
        go("f14");
        ASSERT_NE(puzzle(), nullptr);
        ASSERT_TRUE(puzzle()->running());
    }
};

TEST_F(Lens, TheSmallBoxGivesTheHairpinAndTheHairpinGivesItsPick) {
    enterGame();
    go("f2");
    give("Box1");
    inspect("Box1");
    ASSERT_EQ(gs().currentView(), "f12");
    EXPECT_TRUE(locked());
    frames(27);
    EXPECT_TRUE(MyVar.boxopened);
    EXPECT_FALSE(locked());
    tapInView("box1.hairpin");
    EXPECT_TRUE(MyVar.hairpin_taken);
    waitMs(800);
    EXPECT_EQ(heldList(), "\"Hairpin\"");
    EXPECT_EQ(gs().currentView(), "f2");
    inspect("Hairpin");
    ASSERT_EQ(gs().currentView(), "f13");
    EXPECT_TRUE(gs().childByName("clsbtn")->visible());
    tapInView("box1.pinopened");
    EXPECT_TRUE(MyVar.pinopened);
    frames(22);
    EXPECT_FALSE(locked()) << "the pick is taken without the lock";
    waitMs(1100);
    EXPECT_EQ(heldList(), "\"Hairpin1\"");
    EXPECT_EQ(gs().currentView(), "f2");
}

TEST_F(Lens, AHairpinLeftOpenBeforeItsPickArrivedGivesItOnTheNextShowing) {
    // The state left behind when the hairpin was opened but its pick never reached the held list.
    // No tap follows below: showing the view alone must hand the pick over.
    MyVar.pinopened = true;
    enterGame();
    give("Hairpin");
    inspect("Hairpin");
    ASSERT_EQ(gs().currentView(), "f13");
    waitMs(1200);
    EXPECT_NE(heldList().find("Hairpin1"), std::string::npos) << heldList();
}

TEST_F(Lens, TheInsertionHidesTheArrowTheIntroPlaysAndTheChaseStarts) {
    enterGame();
    give("Hairpin1");
    go("f14");
    dropOn("Hairpin1", "box1.mchit1");
    EXPECT_TRUE(MyVar.hairpin_hitted);
    frames(2);
    EXPECT_FALSE(gs().childByName("downbtn")->visible());
    EXPECT_TRUE(locked());
    // With the two frames above, the insertion is over after 42 frames and gives the lock back;
    // the 14 frames below bring the intro to its end, 56 after the drop.
    frames(40);
    EXPECT_EQ(frameOf("box1"), 2);
    EXPECT_FALSE(locked());
    frames(14);
    EXPECT_TRUE(MyVar.hairpin1_hitted);
    ASSERT_NE(puzzle(), nullptr);
    EXPECT_TRUE(puzzle()->running());
    EXPECT_TRUE(gs().childByName("downbtn")->visible());
}

TEST_F(Lens, ThirtySevenFramesOnTheLensWinAndOnOffNeverDoes) {
    startChase();
    for (int i = 0; i < 60; ++i) {  // on, off, on, off ...
        // Even turns press the lens and odd ones the far corner, so 30 of the 60 frames are hits,
        // yet no two come in a row. Progress staying under 3 shows that hits don't add up across a
        // miss.
        rt::Point p = i % 2 ? rt::Point{5, 5} : lensPoint();
        stage->pointerDown(1, p);
        frames(1);
        stage->pointerUp(1, p);
    }
    EXPECT_LT(puzzle()->progress(), 3);
    EXPECT_FALSE(MyVar.PuzzDone);
    followLens(37);
    EXPECT_TRUE(MyVar.PuzzDone);
    EXPECT_FALSE(puzzle()->running());
    waitMs(320);
    EXPECT_EQ(frameOf("box1"), 3);
}

TEST_F(Lens, TheLensStaysInItsFieldAndLeavingRestartsTheMeter) {
    startChase();
    for (int i = 0; i < 400; ++i) {
        frames(1);
        rt::DisplayObject* lens = inView("box1.box.puzMc.lens");
        ASSERT_GE(lens->x(), 0);
        ASSERT_LE(lens->x(), 330);
        ASSERT_GE(lens->y(), 0);
        ASSERT_LE(lens->y(), 270);
    }
    followLens(10);
    EXPECT_GT(puzzle()->progress(), 8);
    stage->pointerUp(1, lensPoint());
    tap("gameAll.games.downbtn");
    frames(1);
    EXPECT_EQ(gs().currentView(), "f2");
    go("f14");
    // The meter starts at 1, not 0, so a fresh board reads 1 here.
    EXPECT_EQ(puzzle()->progress(), 1);
}

TEST_F(Lens, ASolvedBoardComesBackWithNoStepLeftRunning) {
    MyVar.hairpin_hitted = MyVar.hairpin1_hitted = MyVar.PuzzDone = MyVar.Puzz_Done = true;
    enterGame();
    go("f14");
    EXPECT_EQ(frameOf("box1"), 3);
    EXPECT_EQ(puzzle(), nullptr);
    EXPECT_EQ(labelOf("box1.boxs"), "a3");
    // Nothing of the chase listens on the stage any more.
    EXPECT_FALSE(stage->root().hasEventListener(rt::EventType::TouchEnd, "lensLift"));
}

// The wall's mirror of the board holds the holder's first frame: its intro
// rests at the start until the hairpin is in and the intro seen, then on
// its last frame, never playing on by itself.
TEST_F(Lens, TheMirrorsIntroRestsOnTheFrameItsFlagsSay) {
    struct Case {
        const char* name;
        bool hairpinIn, introSeen;
        bool atLastFrame;
    };
    for (const Case& c : {Case{.name = "the hairpin in, the intro not seen", .hairpinIn = true, .introSeen = false,
                               .atLastFrame = false},
                          Case{.name = "the intro seen, the chase not won", .hairpinIn = true, .introSeen = true,
                               .atLastFrame = true}}) {
        SCOPED_TRACE(c.name);
        // The flags are one global record shared by both cases, so it is reset or the first case
        // would leak into the second.
        MyVar = game::MyVarRecord();
        MyVar.hairpin_hitted = c.hairpinIn;
        MyVar.hairpin1_hitted = c.introSeen;
        enterGame();
        go("f2");
        // Gives the intro time to move; without these frames a clip wrongly left playing could
        // still look at rest.
        frames(20);
        rt::Clip* intro = clipInView("mir14.box.boxin");
        ASSERT_NE(intro, nullptr);
        EXPECT_FALSE(intro->isPlaying());
        EXPECT_EQ(intro->currentFrame(), c.atLastFrame ? intro->totalFrames() : 1);
    }
}

}  // namespace
