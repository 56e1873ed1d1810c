// Views, arrows, swipes, hotspots, inspect views and the input lock.
#include "play_fixture.h"

namespace {

using playfix::PlayTest;

// Entering the game must land on frame 2, not 1: the fixture places the arrows and the close
// button from frame 2 on, so nothing could be tapped on frame 1.
TEST_F(PlayTest, TheSetUpEntersMainAndTheArrowsWalkTheWallsWithoutWrapping) {
    enterGame();
    EXPECT_EQ(view(), "main");
    EXPECT_EQ(gs().currentFrame(), 2);
    struct Step {
        const char* arrow;
        const char* to;
    };
    // Each step starts in the view the one before it reached, so the order matters. The walls
    // stand in the row main, f1, f2, f3, and the last step ends in main for the check on its left
    // arrow.
    const Step steps[] = {{"rightbtn", "f1"}, {"rightbtn", "f2"}, {"rightbtn", "f3"}, {"leftbtn", "f2"},
                          {"leftbtn", "f1"},  {"leftbtn", "main"}};
    for (const Step& s : steps) {
        tap(std::string("gameAll.games.") + s.arrow);
        EXPECT_EQ(view(), s.to) << s.arrow;
    }
    EXPECT_FALSE(gs().childByName("leftbtn")->visible()) << "main has no left arrow";
    // The handle is part of the text looked for, so a start of the same sound under another handle
    // does not count. One match is enough for the six taps.
    EXPECT_GE(countTrace("sound start Arrowsnd volume=0.5 loop=0 handle=" + std::to_string(2)), 1u);
}

// Pins the way back from each close-up listed. The views are entered with gotoView, not through
// their hotspots, so no game flag has to be set first.
TEST_F(PlayTest, EveryCloseUpReturnsToItsWallByTheDownArrow) {
    // The down map grouped by wall view.
    const std::map<std::string, std::vector<std::string>> downMap = {
        {"main", {"f4", "f7", "f19", "f21", "f27"}},
        {"f1", {"f9", "f15", "f20", "f23", "f28", "f32"}},
        {"f2", {"f5", "f6", "f8", "f14", "f17", "f26", "f29"}},
        {"f3", {"f10", "f11", "f16", "f18", "f24", "f31"}},
    };
    enterGame();
    int closeUps = 0;
    for (const auto& [wall, ups] : downMap) {
        for (const std::string& up : ups) {
            gs().gotoView(up);
            EXPECT_TRUE(gs().childByName("downbtn")->visible()) << up;
            EXPECT_FALSE(gs().childByName("leftbtn")->visible()) << up;
            tap("gameAll.games.downbtn");
            EXPECT_EQ(view(), wall) << "down from " << up;
            ++closeUps;
        }
    }
    // 5 + 6 + 7 + 6 close-ups. The sum catches a row dropped from the map, which the loop alone
    // would pass over in silence.
    EXPECT_EQ(closeUps, 24);
}

// One stroke and the view it must end in. Where `to` equals `from`, the stroke must be refused.
struct SwipeCase {
    const char* name;
    const char* from;
    double dx, dy;  // stage pixels
    const char* to;
    double screenRatio = 1;  // screen pixels per stage pixel (3 on a phone build at ratio 3)
};

class Swipes : public PlayTest, public ::testing::WithParamInterface<SwipeCase> {};

// A stroke counts only beyond 150 screen pixels along its axis and with less than 100 of drift
// across it: 151 moves on and 150 does not, a drift of 99 passes and 100 does not. Left goes to
// the next wall, right to the previous one, and up leaves a close-up for its wall.
TEST_P(Swipes, StrictThresholdsInScreenPixels) {
    const SwipeCase& c = GetParam();
    enterGame();
    gs().gotoView(c.from);
    // The ratio changes only after the view was entered, so the ratio-3 cases pass only if the
    // stroke is measured with the ratio in force while it is made. It goes back to 1 before the
    // check.
    game::theStage().setScreenPixelRatio(c.screenRatio);
    swipe(400, 200, 400 + c.dx, 200 + c.dy);
    game::theStage().setScreenPixelRatio(1);
    EXPECT_EQ(view(), c.to);
}

// The names become test names, so they must be unique and made of letters, digits or underscores.
// In leftDrift34AtRatio3 the length is enough, 60 x 3 = 180, but the drift is 34 x 3 = 102 and the
// stroke is refused.
INSTANTIATE_TEST_SUITE_P(Play, Swipes,
                         ::testing::Values(SwipeCase{"left151", "main", -151, 0, "f1"},
                                           SwipeCase{"left150", "main", -150, 0, "main"},
                                           SwipeCase{"leftDrift99", "f1", -200, 99, "f2"},
                                           SwipeCase{"leftDrift100", "f1", -200, 100, "f1"},
                                           SwipeCase{"right151", "f1", 151, 0, "main"},
                                           SwipeCase{"rightInMain", "main", 200, 0, "main"},
                                           SwipeCase{"leftInF3", "f3", -200, 0, "f3"},
                                           SwipeCase{"up151", "f9", 0, -151, "f1"},
                                           SwipeCase{"up150", "f9", 0, -150, "f9"},
                                           SwipeCase{"down", "f9", 0, 200, "f9"},
                                           SwipeCase{"upInInspect", "f12", 0, -200, "f12"},
                                           // A stage in CSS pixels on a ratio-3 phone: 51 CSS px are 153 screen px.
                                           SwipeCase{"left51AtRatio3", "main", -51, 0, "f1", 3},
                                           SwipeCase{"left50AtRatio3", "main", -50, 0, "main", 3},
                                           SwipeCase{"leftDrift34AtRatio3", "f1", -60, 34, "f1", 3},
                                           SwipeCase{"up51AtRatio3", "f9", 0, -51, "f1", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the three blocks is lifted before the next is set, so every refused stroke has a single
// cause.
TEST_F(PlayTest, StrokesAreIgnoredWhileLockedDraggingOrPaused) {
    enterGame();
    gs().DisabledFunc();
    swipe(400, 200, 200, 200);
    EXPECT_EQ(view(), "main");
    gs().EnabledFunc();
    game::MyVar.IsClick = true;
    swipe(400, 200, 200, 200);
    EXPECT_EQ(view(), "main");
    game::MyVar.IsClick = false;
    flow().Pause = true;
    swipe(400, 200, 200, 200);
    EXPECT_EQ(view(), "main");
    flow().Pause = false;
    // Two strokes in a row: the first shows that the refused ones left the detector working, the
    // second that entering f1 made it ready again.
    swipe(400, 200, 200, 200);
    EXPECT_EQ(view(), "f1") << "and every entry arms the detector again";
    swipe(400, 200, 200, 200);
    EXPECT_EQ(view(), "f2");
}

TEST_F(PlayTest, HotspotsAreArmedOnEntryOnlyWhileTheirConditionHolds) {
    enterGame();
    game::MyVar.key1_taken = true;
    tap("gameAll.games.v_main.mv1");
    EXPECT_EQ(view(), "f4") << "armed at entry: a flag set while the view shows changes nothing yet";
    tap("gameAll.games.downbtn");
    tap("gameAll.games.v_main.mv1");
    EXPECT_EQ(view(), "main") << "inert from the next entry on";
    game::MyVar.key1_taken = false;
    // Clearing the flag does not wake the hotspot by itself. Walking to f1 and back makes the new
    // entry at which the condition is read again.
    tap("gameAll.games.rightbtn");
    tap("gameAll.games.leftbtn");
    tap("gameAll.games.v_main.mv1");
    EXPECT_EQ(view(), "f4") << "armed again on every entry while its condition holds";
}

TEST_F(PlayTest, TheKeyHotspotOpensTheCabinetUntilTheKeyIsUsed) {
    enterGame();
    gs().gotoView("f2");
    tap("gameAll.games.v_f2.mv12");
    EXPECT_EQ(view(), "f5");
    tap("gameAll.games.downbtn");
    game::MyVar.key1_hitted = true;
    // The down arrow has already entered f2 with the flag unset, so the detour through f1 is
    // needed for an entry that sees the key as used.
    gs().gotoView("f1");
    gs().gotoView("f2");
    tap("gameAll.games.v_f2.mv12");
    EXPECT_EQ(view(), "f6");
}

// The lock is no counter: two takes and one release leave the controls free. Code that takes it
// twice cannot rely on a second release.
TEST_F(PlayTest, TheInputLockIsAFlagOverEveryControl) {
    enterGame();
    gs().DisabledFunc();
    gs().DisabledFunc();
    tap("gameAll.games.v_main.mv3");
    EXPECT_EQ(view(), "main");
    tap("gameAll.games.rightbtn");
    EXPECT_EQ(view(), "main");
    gs().EnabledFunc();  // one release undoes any number of takes
    tap("gameAll.games.v_main.mv3");
    EXPECT_EQ(view(), "f19");
    gs().DisabledFunc();
    // A direct gotoView moves the view even under the lock, which stops taps and strokes. That is
    // how f6 can be entered here while still locked.
    gs().gotoView("f6");
    // This `swipe` is the screen's lock flag, true while locked, and not the fixture's swipe()
    // that plays a stroke.
    EXPECT_FALSE(gs().swipe) << "entering f6 releases the lock";
}

// The three liquid flags and the clue flag, with the frame the beaker's icon must show once its
// inspect view is closed.
struct BeakerCase {
    bool l1, l2, l3, clue;
    int frame;
};

// Opening an inspect item hides its icon and remembers the view it was opened from. Closing goes
// back there, shows the icon again and sets its frame from the game flags.
TEST_F(PlayTest, InspectViewsOpenFromTheBarAndReturnToTheExactView) {
    enterGame();
    gs().gotoView("f9");
    playfix::PlayTest::give("Box1");
    rt::DisplayObject* box = icon("Box1");
    stage->pointerDown(1, box->localToGlobal({0, 0}));
    stage->pointerUp(1, box->localToGlobal({0, 0}));
    EXPECT_EQ(view(), "f12");
    // Still the frame of f9 although f12 is showing: this is where the close button returns to.
    EXPECT_EQ(game::MyVar.cframe, 11);
    EXPECT_FALSE(box->visible());
    EXPECT_FALSE(game::MyVar.IsClick) << "an inspect item never starts a drag";
    EXPECT_TRUE(gs().childByName("clsbtn")->visible());
    // Set while the box is open, so the icon can pick up frame 2 only on closing.
    game::MyVar.boxopened = true;
    tap("gameAll.games.clsbtn");
    EXPECT_EQ(view(), "f9");
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(static_cast<rt::Clip*>(box)->currentFrame(), 2);

    // The beaker's frame: the last rule that holds wins.
    give("Beaker");
    // With all three liquids the rule for the first one holds too, yet the frame is 4, not 2. The
    // clue gives 5 both alone and on top of two liquids.
    const BeakerCase cases[] = {{true, false, false, false, 2}, {true, true, true, false, 4},
                                {false, false, false, true, 5}, {true, true, false, true, 5}};
    for (const BeakerCase& c : cases) {
        game::MyVar.liquid1_hitted = c.l1;
        game::MyVar.liquid2_hitted = c.l2;
        game::MyVar.liquid3_hitted = c.l3;
        game::MyVar.Clue4_check = c.clue;
        // Calls the press handler directly, without a pointer. Each round opens and closes f30
        // anew, because the icon's frame is checked after the close.
        gs().bstartdrag(icon("Beaker"));
        ASSERT_EQ(view(), "f30");
        tap("gameAll.games.clsbtn");
        EXPECT_EQ(static_cast<rt::Clip*>(icon("Beaker"))->currentFrame(), c.frame);
    }
}

TEST_F(PlayTest, PressingAnInspectItemInsideAnInspectViewDoesNothing) {
    enterGame();
    give("Box1");
    give("Book");
    gs().bstartdrag(icon("Box1"));
    EXPECT_EQ(view(), "f12");
    gs().bstartdrag(icon("Book"));
    EXPECT_EQ(view(), "f12");
    // An opened item's icon is hidden, so a visible Book shows that the refused press did not get
    // halfway.
    EXPECT_TRUE(icon("Book")->visible());
}

TEST_F(PlayTest, TheHelpOverlayPausesAndTheWalkthroughReturnsStraightToTheGame) {
    enterGame();
    tap("gameAll.games.speedControl.helpBut");
    EXPECT_TRUE(flow().Pause);
    EXPECT_TRUE(flow().gameDisable);
    EXPECT_TRUE(gs().childByName("HelpMc")->visible());
    EXPECT_EQ(musicLoops(), 1) << "the music goes on under the overlay";
    wait(3000);
    EXPECT_EQ(game::MyVar.gcount, 0) << "no seconds counted under the overlay";
    tap("gameAll.games.HelpMc.wthrwMc");
    EXPECT_TRUE(root().wthrw);
    EXPECT_FALSE(gs().childByName("HelpMc")->visible());
    EXPECT_EQ(musicLoops(), 0) << "the walkthrough silences the music";
    // With walkLoaded not yet set the panel has no button of its own, which leaves BACK as the way
    // out.
    EXPECT_FALSE(gs().findPath("wthrough1.wclsBtn")->visible()) << "no close button before the player is ready";
    // True means the app used the press itself. It closes the panel and, as checked below, raises
    // no exit dialog.
    EXPECT_TRUE(back()) << "BACK closes the walkthrough";
    EXPECT_FALSE(root().wthrw);
    EXPECT_FALSE(flow().Pause);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(musicLoops(), 1);
    // Again, closed by its own button once the player is ready.
    tap("gameAll.games.speedControl.helpBut");
    // Set by hand in place of a loaded player, and before the panel opens, so that the close
    // button is there to tap.
    flow().walkLoaded = true;
    tap("gameAll.games.HelpMc.wthrwMc");
    tap("gameAll.games.wthrough1.wclsBtn");
    EXPECT_FALSE(gs().walkthroughVisible());
    EXPECT_FALSE(flow().Pause);
    EXPECT_FALSE(flow().gameDisable);
    EXPECT_EQ(musicLoops(), 1);
    wait(1000);
    // Exactly 1: seconds counted under either overlay, or a second timer left running after the
    // two pauses, would make it more.
    EXPECT_EQ(game::MyVar.gcount, 1) << "the clock runs again";
}

TEST_F(PlayTest, TheCategoryMenuAndTheInstructionsSlideInAndOut) {
    enterGame();
    tap("gameAll.games.speedControl.helpBut");
    // Two objects are called instMc: the button inside HelpMc tapped here, and the panel directly
    // on the game screen whose y is checked.
    tap("gameAll.games.HelpMc.instMc");
    wait(300);
    EXPECT_DOUBLE_EQ(gs().childByName("instMc")->y(), 0);
    tap("gameAll.games.instMc.clsBtn");
    wait(300);
    // The fixture parks this panel at -470 and catMc at 600. The exact comparisons need each slide
    // to be over within the wait and to end right on its mark.
    EXPECT_DOUBLE_EQ(gs().childByName("instMc")->y(), -470);
    tap("gameAll.games.HelpMc.mgame");
    wait(200);
    EXPECT_DOUBLE_EQ(gs().childByName("catMc")->y(), 0);
    EXPECT_TRUE(gs().childByName("HelpMc")->visible()) << "the overlay stays open";
    EXPECT_TRUE(flow().Pause);
}

}  // namespace

namespace {

// A view's content that hides the down arrow and takes the input lock as it
// is shown, as the lens board does while its intro plays.
class ArrowHidingClip : public rt::Clip {
public:
    // The work sits in a frame script, not in setup() itself, so it runs when frame 1 is shown.
    // stop() holds the clip there, as the fixture's resting clips do.
    void setup() override {
        addFrameScript(1, [this] {
            stop();
            auto* gs = game::gameScreenOf(this);
            gs->childByName("downbtn")->setVisible(false);
            gs->DisabledFunc();
        });
    }
};

TEST_F(PlayTest, WhatAViewsContentSetsAsItIsShownWinsOverTheViewsOwnSetUp) {
    // Replaces the fixture's resting class for this symbol, which f14 holds as its box1. It has to
    // come before enterGame, which builds the screen.
    lib.registerClass("OneShot", [] { return std::make_shared<ArrowHidingClip>(); });
    enterGame();
    gs().gotoView("f14");
    EXPECT_FALSE(gs().childByName("downbtn")->visible()) << "the view showed its arrow first, then its content hid it";
    // The lock taken by the content must outlast the entry as well; a release at the end of the
    // view's set-up would clear it.
    EXPECT_TRUE(gs().swipe);
}

}  // namespace
