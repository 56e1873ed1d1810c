// Pickups and the drop rules.
#include "play_fixture.h"

namespace {

using playfix::PlayTest;

TEST_F(PlayTest, TheKeyPickupFliesIntoTheBarUnderTheLock) {
    enterGame();
    tap("gameAll.games.v_main.mv1");
    ASSERT_EQ(view(), "f4");
    rt::DisplayObject* key = gs().findPath("v_f4.key1");
    ASSERT_NE(key, nullptr);
    tap("gameAll.games.v_f4.key1");
    EXPECT_TRUE(game::MyVar.key1_taken) << "the flag is set at the tap";
    EXPECT_TRUE(gs().swipe);
    EXPECT_EQ(gs().held(), 0) << "the bar does not change during the flight";
    EXPECT_EQ(countTrace("sound start collect volume=0.5 loop=0 handle=2"), 1u);
    wait(700);
    EXPECT_TRUE(gs().swipe);
    wait(150);
    EXPECT_FALSE(gs().swipe) << "0.3 s + 200 ms + 0.3 s";
    EXPECT_EQ(gs().held(), 1);
    EXPECT_TRUE(icon("Key1")->visible());
    EXPECT_FALSE(key->visible());
    tap("gameAll.games.downbtn");
    tap("gameAll.games.rightbtn");
    tap("gameAll.games.leftbtn");
    tap("gameAll.games.v_main.mv1");
    EXPECT_EQ(view(), "main") << "the hotspot is inert once the key is taken";
}

TEST_F(PlayTest, AKeyDropOnItsLockUsesTheKeyAndTheIconSnapsBack) {
    enterGame();
    give("Key1");
    gs().gotoView("f5");
    rt::Point start = icon("Key1")->localToGlobal({0, 0});
    dropAt("Key1", {330, 180});
    EXPECT_TRUE(game::MyVar.key1_hitted);
    EXPECT_EQ(gs().target()->currentFrame(), 2) << "the target plays from a2";
    EXPECT_FALSE(icon("Key1")->visible());
    EXPECT_EQ(gs().held(), 0);
    EXPECT_TRUE(game::MyVar.IsClick) << "until the snap-back";
    wait(2);
    EXPECT_FALSE(game::MyVar.IsClick);
    rt::Point back = icon("Key1")->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(back.x, start.x);
    EXPECT_DOUBLE_EQ(back.y, start.y);
}

TEST_F(PlayTest, ADropThatMissesOnlySnapsBack) {
    enterGame();
    give("Key1");
    gs().gotoView("f5");
    dropAt("Key1", {700, 50});
    wait(2);
    EXPECT_FALSE(game::MyVar.key1_hitted);
    EXPECT_TRUE(icon("Key1")->visible());
    EXPECT_EQ(gs().held(), 1);
    // The right item in the wrong view fires nothing either.
    gs().gotoView("f10");
    dropAt("Key1", {330, 180});
    wait(2);
    EXPECT_FALSE(game::MyVar.key1_hitted);
}

TEST_F(PlayTest, MasksFillTheBoardInSlotOrderAndCompleteIt) {
    enterGame();
    for (const char* m : {"Mask4", "Mask2", "Mask5", "Mask1", "Mask3"}) give(m);
    gs().gotoView("f7");
    ASSERT_NE(gs().target(), nullptr);
    EXPECT_EQ(gs().target()->currentFrame(), 1);
    const char* order[] = {"Mask4", "Mask2", "Mask5", "Mask1", "Mask3"};
    for (int k = 1; k <= 5; ++k) {
        dropAt(order[k - 1], {330, 180});
        wait(2);
        EXPECT_TRUE(*game::findFlag(game::MyVar, "mask" + std::to_string(k) + "_hitted")) << k;
        EXPECT_NE(static_cast<rt::Clip*>(gs().target()->childByName("box" + std::to_string(k + 1)))->currentFrame(), 1)
            << "slot " << k + 1 << " plays from a2";
        if (k < 5) {
            EXPECT_EQ(static_cast<rt::Clip*>(gs().target()->childByName("box" + std::to_string(k + 2)))->currentFrame(), 1)
                << "the next slot still waits";
        }
    }
    EXPECT_TRUE(game::MyVar.Masks_hitted);
    EXPECT_EQ(gs().target()->currentFrame(), 1);
    wait(500);
    EXPECT_EQ(gs().target()->currentFrame(), 2) << "the board changes 500 ms after its last piece";
}

TEST_F(PlayTest, TheWoodBoardLeadsToTheExitWall) {
    enterGame();
    for (const char* w : {"Wood1", "Wood2", "Wood3", "Wood4"}) give(w);
    gs().gotoView("f32");
    for (const char* w : {"Wood1", "Wood2", "Wood3", "Wood4"}) {
        dropAt(w, {330, 180});
        wait(2);
    }
    EXPECT_TRUE(game::MyVar.Woods_hitted);
    wait(510);
    EXPECT_EQ(view(), "f1");
}

TEST_F(PlayTest, LiquidsPourOnlyInTheirOrder) {
    enterGame();
    for (const char* l : {"Liquid1", "Liquid2", "Liquid3"}) give(l);
    give("Beaker");
    gs().bstartdrag(icon("Beaker"));
    ASSERT_EQ(view(), "f30");
    rt::Clip* beaker = gs().target();
    dropAt("Liquid2", {330, 180});  // green is at x 300..360 of the beaker
    wait(2);
    EXPECT_FALSE(game::MyVar.liquid2_hitted) << "the beaker must be on frame 2";
    dropAt("Liquid1", {230, 180});
    wait(2);
    EXPECT_TRUE(game::MyVar.liquid1_hitted);
    EXPECT_EQ(static_cast<rt::Clip*>(beaker->childByName("blue"))->currentFrame(), 2);
    beaker->gotoAndStop(2);  // the pour's end moves the beaker on (its own clip, later)
    dropAt("Liquid2", {330, 180});
    wait(2);
    EXPECT_TRUE(game::MyVar.liquid2_hitted);
}

TEST_F(PlayTest, TheBrushRevealsEveryAreaItsPixelsTouch) {
    enterGame();
    give("Brush");
    gs().gotoView("f20");
    rt::Clip* board = gs().target();
    // Before the cover is moved, nothing.
    const rt::Point grab{-20, -20};  // inside the drawn half
    dropAt("Brush", {220, 160}, grab);
    wait(2);
    EXPECT_FALSE(game::MyVar.brush1_hitted);
    game::MyVar.Move6 = true;
    dropAt("Brush", {220, 160}, grab);
    wait(2);
    EXPECT_FALSE(game::MyVar.brush1_hitted) << "the board must show its areas (frame 2)";
    board->gotoAndStop(2);
    // Areas k stand at x 200+40(k-1), y 150, 20 x 20. Centred at (220,130) the
    // icon's box covers areas 1 and 2, but its drawn half does not.
    dropAt("Brush", {220, 130}, grab);
    wait(2);
    EXPECT_FALSE(game::MyVar.brush1_hitted);
    EXPECT_FALSE(game::MyVar.brush2_hitted);
    auto fixes = [this] {
        size_t n = 0;
        for (const auto& line : trace) n += line.rfind("sound start fix ", 0) == 0;
        return n;
    };
    size_t fixesBefore = fixes();
    // Centred at (250,190) its drawn half reaches areas 1, 2 and 3.
    dropAt("Brush", {250, 190}, grab);
    wait(2);
    EXPECT_EQ(fixes() - fixesBefore, 3u) << "one cue for each area revealed";
    EXPECT_TRUE(game::MyVar.brush1_hitted);
    EXPECT_TRUE(game::MyVar.brush2_hitted);
    EXPECT_TRUE(game::MyVar.brush3_hitted);
    EXPECT_FALSE(game::MyVar.brush4_hitted);
    EXPECT_EQ(gs().held(), 1) << "the brush stays held";
    EXPECT_FALSE(icon("Brush")->visible());
}

TEST_F(PlayTest, APressDuringADragOrBeforeItsSnapBackIsIgnored) {
    enterGame();
    give("Key1");
    give("Coin");
    rt::DisplayObject* key = icon("Key1");
    stage->pointerDown(1, key->localToGlobal({0, 0}));
    EXPECT_EQ(gs().curinvMc, key);
    gs().bstartdrag(icon("Coin"));
    EXPECT_EQ(gs().curinvMc, key);
    stage->pointerUp(1, {600, 100});
    gs().bstartdrag(icon("Coin"));
    EXPECT_EQ(gs().curinvMc, key) << "still snapping back";
    wait(2);
    EXPECT_EQ(gs().curinvMc, nullptr);
}

}  // namespace
