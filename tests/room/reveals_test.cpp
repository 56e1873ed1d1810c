// The brush reveal, the beaker and the smaller pickups played on the play
// screen: what each step shows, plays and gives, and what coming back shows.
#include "game/room/brush_areas.h"
#include "game/state/my_var.h"
#include "room_fixture.h"

namespace {

using game::MyVar;

// Plays item reveals from start to finish: give an item, go to a view or inspect the item, drop or
// tap, let the animation's frames pass, then read the flags, frames, labels, held list and sounds.
// Flags are set at the moment of the drop or tap, while the pictures and pickups follow after
// frames or milliseconds, so checks placed before and after a wait test different things. markCues
// starts a new count of sounds and must come just before the step whose sounds are compared.
// BrushDrops builds on the same fixture for drops at chosen points.
class Reveals : public roomfix::RoomTest {};

TEST_F(Reveals, TheBrushWipesAreasKeepsItselfUntilAreaSixTakesItAndTheEyeIsTaken) {
    enterGame();
    give("Brush");
    go("f20");
    tapInView("box1.cover.Move6");
    EXPECT_TRUE(MyVar.Move6);
    // The areas can be reached only after the cover has finished and the board stands on frame 2,
    // hence the ASSERT that follows.
    frames(14);
    ASSERT_EQ(frameOf("box1"), 2);
    // Area 2: the Brush is hidden during the reveal and back after it.
    dropOn("Brush", "box1.b2.mchit2");
    EXPECT_TRUE(MyVar.brush2_hitted);
    EXPECT_FALSE(gs().icon("Brush")->visible());
    frames(32);
    EXPECT_EQ(labelOf("box1.b2"), "a3");
    EXPECT_TRUE(gs().icon("Brush")->visible());
    EXPECT_NE(heldList().find("Brush"), std::string::npos);
    // Area 6: the Brush is gone for good, the eye can be taken.
    waitMs(50);
    dropOn("Brush", "box1.b6.mchit6");
    EXPECT_TRUE(MyVar.brush6_hitted);
    // The held list loses the Brush at the drop itself. The icon check after the animation then
    // proves that the reveal's end doesn't bring it back, as it did for area 2.
    EXPECT_EQ(heldList().find("Brush"), std::string::npos);
    frames(34);
    EXPECT_EQ(labelOf("box1.b6"), "a3");
    EXPECT_FALSE(gs().icon("Brush")->visible());
    tapInView("box1.b6.eye1");
    EXPECT_TRUE(MyVar.eye1_taken);
    waitMs(900);
    EXPECT_NE(heldList().find("Eye1"), std::string::npos);
    // Coming back: the wiped areas at rest, silent; the wall's area 6 gone.
    go("f1");
    rt::Clip* mirror = bySymbol(gs().viewContent(), "brushBoard");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->currentFrame(), 2);
    ASSERT_NE(mirror->clip("b6"), nullptr);
    EXPECT_FALSE(mirror->clip("b6")->visible());
    EXPECT_EQ(mirror->clip("b2")->currentLabel(), "a3");
    // Area 1 was never wiped; its first label shows that the mirror restores areas one by one and
    // not the whole board.
    EXPECT_EQ(mirror->clip("b1")->currentLabel(), "a1");
}

TEST_F(Reveals, TheLiquidsPourInOrderAndTheBeakerComesBackAtItsStageInSilence) {
    enterGame();
    for (const char* item : {"Liquid2", "Liquid1"}) give(item);
    give("Beaker");
    inspect("Beaker");
    ASSERT_EQ(gs().currentView(), "f30");
    // Dropped out of order on purpose: the refused liquid must stay usable, since the same drop
    // succeeds further down.
    dropOn("Liquid2", "box1.green.mchit1");
    EXPECT_FALSE(MyVar.liquid2_hitted) << "the second liquid waits for the first";
    waitMs(50);
    markCues();
    dropOn("Liquid1", "box1.blue.mchit1");
    EXPECT_TRUE(MyVar.liquid1_hitted);
    frames(2);
    EXPECT_EQ(cues(), (std::vector<std::string>{"fix", "pour"}));
    frames(30);
    EXPECT_EQ(frameOf("box1"), 2);
    EXPECT_FALSE(locked());
    dropOn("Liquid2", "box1.green.mchit1");
    EXPECT_TRUE(MyVar.liquid2_hitted);
    frames(32);
    EXPECT_EQ(frameOf("box1"), 3);
    tap("gameAll.games.clsbtn");
    frames(1);
    EXPECT_EQ(static_cast<rt::Clip*>(gs().icon("Beaker"))->currentFrame(), 3);
    // Opened again: stage 3 at once, no sound, red waiting.
    markCues();
    inspect("Beaker");
    EXPECT_EQ(frameOf("box1"), 3);
    EXPECT_EQ(labelOf("box1.red"), "a1");
    EXPECT_TRUE(cues().empty());
    EXPECT_FALSE(locked());
}

TEST_F(Reveals, TheMixtureShowsOnceAndSetsItsClue) {
    // Two liquids already in, so the beaker opens at stage 3 and only the third is left to pour.
    MyVar.liquid1_hitted = MyVar.liquid2_hitted = true;
    enterGame();
    give("Liquid3");
    give("Beaker");
    inspect("Beaker");
    dropOn("Liquid3", "box1.red.mchit1");
    frames(32);
    EXPECT_EQ(frameOf("box1"), 4);
    EXPECT_TRUE(locked()) << "the mixture holds the lock";
    frames(16);
    EXPECT_TRUE(MyVar.Clue4_check);
    EXPECT_FALSE(locked());
    tap("gameAll.games.clsbtn");
    frames(1);
    // The board stands on frame 4, but once the mixture has been seen the icon is one further, on
    // 5.
    EXPECT_EQ(static_cast<rt::Clip*>(gs().icon("Beaker"))->currentFrame(), 5);
}

TEST_F(Reveals, TheCoinReplacesTheSecondBoxAndTheViewClosesByItself) {
    enterGame();
    go("f3");
    give("Box2");
    inspect("Box2");
    ASSERT_EQ(gs().currentView(), "f25");
    frames(36);
    EXPECT_TRUE(MyVar.box2opened);
    tapInView("box1.coin");
    EXPECT_TRUE(MyVar.coin_taken);
    waitMs(800);
    // Compares the whole list, so a Box2 left behind or a second Coin fails as well.
    EXPECT_EQ(heldList(), "\"Coin\"") << "the Coin in, the Box2 out, in one step";
    EXPECT_EQ(gs().currentView(), "f3");
}

TEST_F(Reveals, TheScrewdriverOpensThePlateAndItsPanelGivesTheSecondShape) {
    enterGame();
    give("Screwdriver");
    go("f10");
    markCues();
    dropOn("Screwdriver", "box1.mchit1");
    EXPECT_TRUE(MyVar.screwdriver_hitted);
    frames(16);
    EXPECT_EQ(frameOf("box1"), 2);
    frames(18);
    EXPECT_TRUE(MyVar.screwdriver1_hitted);
    // The count runs from before the drop through both animations, 34 frames in all, so one lone
    // "fix" proves the rest silent.
    EXPECT_EQ(cues(), std::vector<std::string>{"fix"}) << "screws and panel play no cue";
    tapInView("box1.box.shape2");
    waitMs(800);
    EXPECT_NE(heldList().find("Shape2"), std::string::npos);
    go("f3");
    markCues();
    go("f10");
    EXPECT_EQ(frameOf("box1"), 2);
    EXPECT_TRUE(cues().empty());
}

TEST_F(Reveals, TheCoinRevealsTheDigitsAndLeavingCountsTheClueAsSeen) {
    enterGame();
    give("Coin");
    go("f26");
    dropOn("Coin", "box1.mchit1");
    EXPECT_TRUE(MyVar.coin_hitted);
    frames(13);
    EXPECT_EQ(frameOf("box1"), 2);
    frames(16);
    EXPECT_TRUE(MyVar.coin1_hitted);
    // Seeing the digits in the close-up isn't enough yet; the flag is set only by going back to
    // the wall.
    EXPECT_FALSE(MyVar.Clue3_check);
    go("f2");
    EXPECT_TRUE(MyVar.Clue3_check) << "the wall's board shows the digits: the clue is seen";
}

TEST_F(Reveals, TheBookIsTakenOnItsSecondFrameAndItsPageShowsClueTwo) {
    enterGame();
    go("f21");
    rt::Clip* book = clipInView("bookClip.book");
    ASSERT_NE(book, nullptr);
    tapInView("bookClip.book");
    // Read before any frame has passed, so the tap itself must change the frame.
    EXPECT_EQ(book->currentFrame(), 2) << "at the moment of the tap";
    EXPECT_TRUE(MyVar.book_taken);
    waitMs(800);
    inspect("Book");
    ASSERT_EQ(gs().currentView(), "f22");
    markCues();
    tapInView("box1.cover.Move7");
    EXPECT_TRUE(MyVar.Move7);
    frames(10);
    EXPECT_EQ(cues(), std::vector<std::string>{"butsound"});
    waitMs(520);
    EXPECT_EQ(frameOf("box1"), 2);
    EXPECT_TRUE(MyVar.Clue2_check);
}

}  // namespace

namespace {

class BrushDrops : public Reveals {
protected:
    // Has to run before areaBox, which looks up areas that are there only once the cover is off.
    void uncover() {
        enterGame();
        give("Brush");
        go("f20");
        tapInView("box1.cover.Move6");
        frames(14);
    }
    rt::Rect areaBox(int k) {
        return inView("box1.b" + std::to_string(k) + ".mchit" + std::to_string(k))->bounds(nullptr);
    }
};

TEST_F(BrushDrops, OneReleaseOverAreasFiveAndSixWipesBothAndTheBrushStaysGone) {
    uncover();
    rt::Rect five = areaBox(5), six = areaBox(6);
    // Halfway between the two centres: centres at x 100 and 180 would give 140, where the Brush
    // can touch both areas.
    rt::Point between{(five.x + five.width / 2 + six.x + six.width / 2) / 2,
                      (five.y + five.height / 2 + six.y + six.height / 2) / 2};
    markCues();
    dropAt("Brush", between);
    EXPECT_TRUE(MyVar.brush5_hitted);
    EXPECT_TRUE(MyVar.brush6_hitted);
    // The blots overlap their neighbours, so one stroke may clean more: one "fix" for each.
    int wiped = 0;
    // areaFlag gives a pointer to a member of the flags record, so the loop can count the wiped
    // areas without naming them.
    for (int k = 1; k <= 9; ++k) wiped += MyVar.*game::areaFlag(k) ? 1 : 0;
    std::vector<std::string> played = cues();
    EXPECT_EQ(std::count(played.begin(), played.end(), "fix"), wiped);
    EXPECT_EQ(heldList().find("Brush"), std::string::npos);
    frames(34);
    EXPECT_FALSE(gs().icon("Brush")->visible()) << "area 5's end leaves the Brush hidden: area 6 took it";
}

TEST_F(BrushDrops, AnAreaWhoseBoxButNotItsPixelsTheBrushOverlapsIsNotWiped) {
    uncover();
    // The Brush lies on its diagonal: the top-left corner of its box is empty,
    // and so is the bottom-right corner of a blot. Overlap just those corners.
    rt::Rect nine = areaBox(9);
    rt::Rect icon = gs().icon("Brush")->bounds(nullptr);
    rt::Point grab = touchPoint(gs().icon("Brush"));
    // The finger holds the icon somewhere inside its box, so the distance to the box's corner is
    // kept to steer that corner.
    rt::Point offset{grab.x - icon.x, grab.y - icon.y};  // from the box's top-left to the finger
    // Puts the icon's top-left corner 6 units inside the area's bottom-right one. With the area's
    // right edge at 280, the icon's left edge lands on 274 and the finger at 274 plus the offset.
    rt::Point at{nine.x + nine.width - 6 + offset.x, nine.y + nine.height - 6 + offset.y};
    rt::Point from = grab;
    stage->pointerDown(1, from);
    stage->pointerMove(1, at);
    rt::Rect moved = gs().icon("Brush")->bounds(nullptr);
    // Without this the test could pass merely because the Brush never came near the area.
    ASSERT_TRUE(moved.x < nine.x + nine.width && moved.y < nine.y + nine.height) << "the boxes overlap";
    stage->pointerUp(1, at);
    frames(1);
    for (int k = 1; k <= 9; ++k) EXPECT_FALSE(MyVar.*game::areaFlag(k)) << "area " << k;
    waitMs(50);
    EXPECT_TRUE(gs().icon("Brush")->visible());
    EXPECT_NE(heldList().find("Brush"), std::string::npos);
}

}  // namespace
