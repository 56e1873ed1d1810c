// The locked cabinet: the key turning in f5, the door of f6, the blocks that
// slide aside and back, the five masks, and the door closing for good.
#include "game/room/mask_shelf.h"

#include "game/state/my_var.h"
#include "room_fixture.h"

namespace {

using game::MyVar;

class MaskShelf : public roomfix::RoomTest {
protected:
    rt::Clip* door() { return clipInView("door"); }
    rt::DisplayObject* block(int n) { return inView("door.box.m" + std::to_string(n)); }
    std::string maskPath(int k) { return "door.box.mask" + std::to_string(k); }
    // Taps where the mask lies (on the block over it), then, once the block
    // has slid off, on the mask itself, and waits for its pickup to end.
    void uncoverAndTake(int k) {
        tapInView(maskPath(k));  // the block over it
        waitMs(700);
        tapAt(touchPoint(inView(maskPath(k))));  // on the mask's drawing (the moon has a hollow)
        waitMs(900);
    }
    void tapAt(rt::Point p) {
        stage->pointerDown(1, p);
        stage->pointerUp(1, p);
    }
    void openDoor() {
        go("f6");
        tapInView("door.Move1");
        frames(16);
    }
};

TEST_F(MaskShelf, TheKeyTurnsInTheLockAndThePlayScreenMovesOnToTheShelf) {
    enterGame();
    give("Key1");
    go("f5");
    dropOn("Key1", "box1.mchit1");
    EXPECT_TRUE(MyVar.key1_hitted);
    EXPECT_TRUE(locked());
    frames(1);
    EXPECT_EQ(cues(), (std::vector<std::string>{"fix", "key"}));
    frames(8);
    EXPECT_EQ(gs().currentView(), "f6");
    EXPECT_FALSE(locked()) << "f6's entry gives the lock back";
    EXPECT_EQ(labelOf("door"), "a1");
    // The wardrobe of f2 shows the turned lock.
    go("f2");
    rt::Clip* mirror = bySymbol(gs().viewContent(), "keyLock");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->currentLabel(), "a3");
}

TEST_F(MaskShelf, TheDoorOpensOnceOnItsTriggerAndComesBackOpen) {
    MyVar.key1_hitted = true;
    enterGame();
    go("f6");
    tapInView("door.Move1");
    EXPECT_TRUE(MyVar.Move1);
    EXPECT_TRUE(locked());
    frames(10);  // frame 12
    EXPECT_TRUE(locked());
    frames(1);  // frame 13
    EXPECT_FALSE(locked());
    frames(2);
    EXPECT_EQ(labelOf("door"), "a3");
    EXPECT_EQ(cues(), std::vector<std::string>{"door"});
    go("f2");
    markCues();
    go("f6");
    EXPECT_EQ(labelOf("door"), "a3");
    EXPECT_TRUE(cues().empty());
}

TEST_F(MaskShelf, ATappedBlockSlidesToItsTargetIgnoresTapsAndComesBack) {
    MyVar.key1_hitted = MyVar.Move1 = true;
    enterGame();
    go("f6");
    for (int n : {1, 7, 11}) {
        rt::DisplayObject* b = block(n);
        ASSERT_NE(b, nullptr) << "m" << n;
        const rt::Point start{b->x(), b->y()};
        const std::string path = "door.box.m" + std::to_string(n);
        const rt::Point on = centreOf(b);
        markCues();
        tapInView(path);
        EXPECT_EQ(cues(), std::vector<std::string>{"move"});
        EXPECT_TRUE(b->glow().has_value());
        EXPECT_FALSE(b->mouseEnabled()) << "m" << n << " takes no taps while it moves";
        frames(6);
        tapAt(on);  // a tap here now passes the moving block by; it must not start it again
        // The move ends 0.8 s after the first tap, at the target: poll frame by frame.
        const game::BlockMove& move = *game::blockMove(n);
        bool reached = false;
        for (int f = 0; f < 24 && !reached; ++f) {
            frames(1);
            reached = move.x >= 0 ? b->x() == move.x && b->y() == start.y : b->y() == move.y;
        }
        EXPECT_TRUE(reached) << "m" << n << " reaches its target 0.8 s after the first tap";
        waitMs(350);
        EXPECT_DOUBLE_EQ(b->x(), start.x);
        EXPECT_DOUBLE_EQ(b->y(), start.y);
        EXPECT_FALSE(b->glow().has_value());
        EXPECT_TRUE(b->mouseEnabled());
        markCues();
        tapInView(path);
        EXPECT_EQ(cues(), std::vector<std::string>{"move"}) << "back in place, m" << n << " takes taps again";
        waitMs(1200);
    }
    EXPECT_FALSE(locked()) << "blocks take no input lock";
}

TEST_F(MaskShelf, UpwardBlocksGoDiagonallyAboutOneTimeInThree) {
    MyVar.key1_hitted = MyVar.Move1 = true;
    enterGame();
    go("f6");
    rt::DisplayObject* b = block(13);
    ASSERT_NE(b, nullptr);
    const double startX = b->x();
    int diagonal = 0;
    const int taps = 60;
    for (int i = 0; i < taps; ++i) {
        tapInView("door.box.m13");
        waitMs(790);
        if (std::abs(b->x() - startX) > 1) ++diagonal;
        waitMs(400);
    }
    EXPECT_GT(diagonal, taps / 6);
    EXPECT_LT(diagonal, taps / 2);
}

TEST_F(MaskShelf, TheFiveMasksAreFoundAndTheFifthClosesTheDoorForGood) {
    MyVar.key1_hitted = MyVar.Move1 = true;
    enterGame();
    go("f6");
    for (int k = 1; k <= 5; ++k) {
        uncoverAndTake(k);
        EXPECT_TRUE(*game::findFlag(MyVar, "mask" + std::to_string(k) + "_taken")) << "mask" << k;
        EXPECT_NE(heldList().find("Mask" + std::to_string(k)), std::string::npos) << heldList();
        if (k == 2) {  // leave and come back between masks
            go("f2");
            go("f6");
            EXPECT_FALSE(inView(maskPath(1))->visible());
            EXPECT_FALSE(inView(maskPath(2))->visible());
            EXPECT_TRUE(inView(maskPath(3))->visible());
        }
        if (k < 5) {
            EXPECT_EQ(labelOf("door"), "a3");
        }
    }
    EXPECT_EQ(labelOf("door"), "a4") << "the fifth mask closes the door";
    frames(10);
    EXPECT_EQ(labelOf("door"), "a5");
    EXPECT_FALSE(locked());
    go("f2");
    markCues();
    go("f6");
    EXPECT_EQ(labelOf("door"), "a5");
    EXPECT_TRUE(cues().empty());
}

}  // namespace
