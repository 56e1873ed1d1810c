// The bar: layout of the held row, removal, scrolling, the start-up wait.
#include "play_fixture.h"

namespace {

// A probe that the server refuses: the bar waits its two and a half seconds.
std::optional<rt::HttpResult> refusedProbe(const std::string&) {
    rt::HttpResult r;
    r.ok = false;
    r.error = "connection refused";
    return r;
}

using playfix::PlayTest;

std::vector<double> xs(game::GameScreen& gs) {
    std::vector<double> out;
    for (size_t i = 1; i < gs.andInvArray.size(); ++i) out.push_back(gs.andInvArray[i]->x());
    return out;
}

TEST_F(PlayTest, HeldIconsStandInSlotsLeftThenRightAligned) {
    enterGame();
    const char* items[] = {"Key1", "Mask1", "Mask2", "Mask3", "Mask4", "Mask5"};
    const std::vector<std::vector<double>> expected = {
        {100}, {100, 200}, {100, 200, 300}, {100, 200, 300, 400}, {0, 100, 200, 300, 400},
        {-100, 0, 100, 200, 300, 400}};
    for (size_t i = 0; i < 6; ++i) {
        give(items[i]);
        EXPECT_EQ(xs(gs()), expected[i]) << i + 1 << " held";
        EXPECT_DOUBLE_EQ(gs().andInvArray.back()->y(), 30);
    }
    EXPECT_DOUBLE_EQ(gs().childByName("Larrow")->alpha(), 1);
    // Removing the second of six: the later ones shift left, the first stays, no re-alignment.
    gs().invSpliceFun(icon("Mask1"));
    EXPECT_EQ(xs(gs()), (std::vector<double>{-100, 0, 100, 200, 300}));
    // Down to four: left-aligned again, arrows half transparent.
    gs().invSpliceFun(icon("Mask2"));
    EXPECT_EQ(xs(gs()), (std::vector<double>{100, 200, 300, 400}));
    EXPECT_DOUBLE_EQ(gs().childByName("Rarrow")->alpha(), 0.5);
    // Removing what is not held changes nothing but the alignment.
    gs().invSpliceFun(icon("Coin"));
    EXPECT_EQ(gs().held(), 4);
}

TEST_F(PlayTest, HoldingAnArrowScrollsTenPerFrameToItsBound) {
    enterGame();
    for (const char* item : {"Key1", "Mask1", "Mask2", "Mask3", "Mask4"}) give(item);
    ASSERT_EQ(xs(gs()), (std::vector<double>{0, 100, 200, 300, 400}));
    rt::DisplayObject* larrow = gs().childByName("Larrow");
    rt::Point at = larrow->localToGlobal({30, 30});
    stage->pointerDown(1, at);
    stage->advanceFrames(3);
    EXPECT_DOUBLE_EQ(gs().andInvArray[1]->x(), 30);
    // Sliding off the arrow and letting go elsewhere does not stop the scroll.
    stage->pointerMove(1, {400, 100});
    stage->pointerUp(1, {400, 100});
    stage->advanceFrames(10);
    EXPECT_EQ(xs(gs()), (std::vector<double>{100, 200, 300, 400, 500}));
    EXPECT_EQ(gs().invMoveNum, 0);
    give("Mask5");
    EXPECT_DOUBLE_EQ(gs().andInvArray.back()->x(), 400) << "a new item always lands at 400";
}

TEST_F(PlayTest, AScrollRunsOnToItsBoundWhenTheFingerLiftsOnTheArrow) {
    enterGame();
    for (const char* item : {"Key1", "Mask1", "Mask2", "Mask3", "Mask4", "Mask5"}) give(item);
    rt::DisplayObject* larrow = gs().childByName("Larrow");
    rt::Point at = larrow->localToGlobal({30, 30});
    stage->pointerDown(1, at);
    stage->advanceFrames(2);
    stage->pointerUp(1, at);  // a short tap on the arrow
    stage->advanceFrames(25);
    EXPECT_EQ(xs(gs()), (std::vector<double>{100, 200, 300, 400, 500, 600})) << "on the slot grid, at the start";
    EXPECT_EQ(gs().invMoveNum, 0);
}

TEST_F(PlayTest, PausedDuringTheBarsWaitThePauseButtonStaysUntilItEndsThePause) {
    probeAnswer = refusedProbe;
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    wait(500);
    tap("gameAll.games.pausebut");
    ASSERT_TRUE(flow().Pause);
    wait(2500);  // the bar is set up meanwhile
    rt::DisplayObject* button = gs().childByName("pausebut");
    EXPECT_TRUE(button->visible()) << "the paused game keeps its way out";
    tap("gameAll.games.pausebut");
    EXPECT_FALSE(flow().Pause);
    EXPECT_FALSE(button->visible()) << "then the bar's own buttons take over";
}

TEST_F(PlayTest, FourHeldItemsCannotBeScrolled) {
    enterGame();
    for (const char* item : {"Key1", "Mask1", "Mask2"}) give(item);
    gs().invMoveNum = 1;
    stage->advanceFrames(5);
    EXPECT_EQ(xs(gs()), (std::vector<double>{100, 200, 300}));
}

TEST_F(PlayTest, AFailedProbeHoldsTheBarForTwoAndAHalfSeconds) {
    probeAnswer = refusedProbe;
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    rt::DisplayObject* loader = flow().childByName("bLoader");
    wait(2400);
    EXPECT_EQ(root().netStatus, 2);
    EXPECT_TRUE(gs().childByName("speedControl")->visible());  // the bar stands; only its set-up waits
    EXPECT_FALSE(gs().speedControl()->childByName("helpBut")->hasEventListener(rt::EventType::Tap));
    wait(200);
    EXPECT_TRUE(gs().speedControl()->childByName("helpBut")->hasEventListener(rt::EventType::Tap));
    if (loader) {
        EXPECT_FALSE(loader->visible());
    }
}

TEST_F(PlayTest, ALateSuccessEndsTheWaitAtTheNextCheck) {
    probeAnswer = [](const std::string&) -> std::optional<rt::HttpResult> {
        rt::HttpResult r;
        r.ok = true;
        r.status = 200;
        return r;
    };
    stage = std::make_unique<rt::Stage>(lib, 30, 1);
    platform = std::make_unique<hosts::HeadlessPlatform>([this](const std::string& l) { trace.push_back(l); });
    platform->setHttpResponder([this](const std::string& url) { return probeAnswer(url); });
    platform->setHttpLatency(1000);  // the probe answers a second after it was sent
    registerSounds();
    game::startApp(*stage, *platform);
    wait(40);
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    rt::DisplayObject* help = gs().speedControl()->childByName("helpBut");
    wait(900);
    EXPECT_EQ(root().netStatus, 0);
    EXPECT_FALSE(help->hasEventListener(rt::EventType::Tap));
    wait(120);
    EXPECT_EQ(root().netStatus, 1);
    wait(100);
    EXPECT_TRUE(help->hasEventListener(rt::EventType::Tap)) << "ready at the first check after the success";
}

}  // namespace

namespace {

// Drags that meet a moving bar: whatever moves the row while an icon is
// dragged or not yet snapped back, the icon returns to its slot as the row
// stands then, and no two icons share a slot.
class DragOnAMovingBar : public playfix::PlayTest {
public:
    using PlayTest::give;
    using PlayTest::icon;
    using PlayTest::stage;
    void pressIcon(const char* item) { stage->pointerDown(1, icon(item)->localToGlobal({0, 0})); }
    rt::Point arrow(const char* name) { return gs().childByName(name)->localToGlobal({30, 30}); }
    // Up to half a millisecond before the next display frame: the snap-back's
    // one-millisecond timer then comes after that frame.
    void justBeforeAFrame() { stage->advanceUs(stage->nextFrameUs() - stage->nowUs() - 500); }
};

struct MovingBarCase {
    const char* name;
    int held;  // the first items of Key1, Mask1..Mask5
    void (*play)(DragOnAMovingBar&);
    std::vector<double> xs;  // the held row when all has settled
};

const MovingBarCase kMovingBarCases[] = {
    {.name = "an icon pressed while the row scrolls and let go after the scroll",
     .held = 6,
     .play =
         [](DragOnAMovingBar& t) {
             t.stage->pointerDown(1, t.arrow("Larrow"));
             t.stage->advanceFrames(2);
             t.stage->pointerUp(1, t.arrow("Larrow"));
             t.pressIcon("Mask3");
             t.stage->pointerMove(1, {400, 100});
             t.stage->advanceFrames(25);
             t.stage->pointerUp(1, {400, 100});
         },
     .xs = {100, 200, 300, 400, 500, 600}},
    {.name = "an arrow pressed in the frame a drag lets go, just before a display frame",
     .held = 6,
     .play =
         [](DragOnAMovingBar& t) {
             t.pressIcon("Mask3");
             t.stage->pointerMove(1, {400, 100});
             t.stage->advanceFrames(1);
             t.justBeforeAFrame();
             t.stage->pointerUp(1, {400, 100});
             t.stage->pointerDown(1, t.arrow("Larrow"));  // a tap on the arrow in the same frame
             t.stage->pointerUp(1, t.arrow("Larrow"));
         },
     .xs = {100, 200, 300, 400, 500, 600}},
    {.name = "the last of four carried past the row's end, a scroll asked for that the row cannot make",
     .held = 4,
     .play =
         [](DragOnAMovingBar& t) {
             t.stage->pointerDown(1, t.arrow("Rarrow"));
             t.stage->pointerUp(1, t.arrow("Rarrow"));
             t.pressIcon("Mask3");
             for (double x : {450.0, 500.0, 550.0, 600.0}) {
                 t.stage->pointerMove(1, {x, 410});
                 t.stage->advanceFrames(1);
             }
             t.stage->pointerUp(1, {600, 410});
         },
     .xs = {100, 200, 300, 400}},
    {.name = "an item reaching the bar while another is dragged",
     .held = 5,
     .play =
         [](DragOnAMovingBar& t) {
             t.pressIcon("Mask2");
             t.stage->pointerMove(1, {400, 100});
             t.give("Mask5");
             t.stage->pointerUp(1, {400, 100});
         },
     .xs = {-100, 0, 100, 200, 300, 400}},
};

TEST_F(DragOnAMovingBar, TheDraggedIconReturnsToItsSlotAsTheRowStandsThen) {
    const char* items[] = {"Key1", "Mask1", "Mask2", "Mask3", "Mask4", "Mask5"};
    for (const MovingBarCase& c : kMovingBarCases) {
        SCOPED_TRACE(c.name);
        startApp();
        tap("gameAll.playbtn");
        tap("gameAll.skipbtn");
        wait(150);
        for (int i = 0; i < c.held; ++i) give(items[i]);
        c.play(*this);
        // Two frames on, the snap-back is over; a scroll may still run, the row in step.
        stage->advanceFrames(2);
        EXPECT_FALSE(game::MyVar.IsClick);
        std::vector<double> now = xs(gs());
        for (size_t i = 1; i < now.size(); ++i) EXPECT_DOUBLE_EQ(now[i] - now[0], 100.0 * double(i)) << i;
        stage->advanceFrames(40);
        EXPECT_FALSE(game::MyVar.IsClick);
        EXPECT_EQ(xs(gs()), c.xs);
        stage.reset();
        platform.reset();
        game::MyVar = game::MyVarRecord();
    }
}

}  // namespace
