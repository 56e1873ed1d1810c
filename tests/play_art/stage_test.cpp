// The play screen on a stage, with the game's own art and code: the
// controls of each kind of view take taps at their middle and are large and
// far enough apart, the scroll arrows keep off the slot row, icons that
// scroll out of the row are covered and cannot be pressed, and the overlays
// stay out of sight until they are opened.
#include <cmath>

#include "game/play/game_screen.h"
#include "hosts/cairo/stage_render.h"
#include "screens_fixture.h"

namespace {

class PlayStage : public shellscreens::ScreensTest {
protected:
    void enterGame() {
        probeSucceeds = true;
        startApp();
        tap("gameAll.playbtn");
        tap("gameAll.skipbtn");
        frames(10);  // the bar is set up at its first check after the probe
    }
    game::GameScreen& gs() { return *flow().games(); }
    rt::Rect designBounds(rt::DisplayObject* o) { return o->bounds(&gs()); }
    // Gives an item as its pickup would.
    rt::DisplayObject* give(const char* item) {
        rt::DisplayObject* ic = gs().icon(item);
        ic->setVisible(true);
        gs().andInvFunc(ic);
        return ic;
    }
    rt::Argb pixelAt(rt::Point p) {
        hosts::CairoCanvas canvas(800, 480);
        hosts::renderStage(*stage, canvas);
        return canvas.pixel(int(p.x), int(p.y));
    }
};

struct ViewControls {
    const char* view;
    std::vector<const char*> controls;  // paths below GameScreen
};

TEST_F(PlayStage, EachKindOfViewShowsItsControlsLargeApartAndTakingTapsAtTheirMiddle) {
    enterGame();
    const ViewControls rows[] = {
        {"f1", {"leftbtn", "rightbtn", "Larrow", "Rarrow", "speedControl.helpBut"}},
        {"f9", {"downbtn", "Larrow", "Rarrow", "speedControl.helpBut"}},
        {"f25", {"clsbtn", "Larrow", "Rarrow", "speedControl.helpBut"}},
    };
    for (const ViewControls& row : rows) {
        SCOPED_TRACE(row.view);
        gs().gotoView(row.view);
        std::vector<rt::Rect> areas;
        for (const char* path : row.controls) {
            SCOPED_TRACE(path);
            rt::DisplayObject* o = gs().findPath(path);
            ASSERT_NE(o, nullptr);
            ASSERT_TRUE(o->visible());
            rt::Rect b = designBounds(o);
            // The bar's scroll arrows are as wide as its end caps; everything else is a 64-unit square or more.
            bool scroll = std::string(path) == "Larrow" || std::string(path) == "Rarrow";
            EXPECT_GE(b.width, scroll ? 60 : 64);
            EXPECT_GE(b.height, 64);
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.x + b.width, 800);
            EXPECT_LE(b.y + b.height, 480);
            EXPECT_EQ(stage->targetAt(centreOf(o)), o) << "something drawn over it takes the tap";
            for (const rt::Rect& other : areas) {
                rt::Rect gap{other.x - 8, other.y - 8, other.width + 16, other.height + 16};
                EXPECT_FALSE(gap.intersects(b)) << "closer than 8 units to another control";
            }
            areas.push_back(b);
        }
        for (const char* hidden : {"leftbtn", "rightbtn", "downbtn", "clsbtn"}) {
            bool listed = std::find_if(row.controls.begin(), row.controls.end(),
                                       [&](const char* c) { return std::string(c) == hidden; }) != row.controls.end();
            if (!listed) {
                EXPECT_FALSE(gs().childByName(hidden)->visible()) << hidden;
            }
        }
    }
}

TEST_F(PlayStage, TheScrollArrowsStandAtTheBarsEndsBesideTheSlotRow) {
    enterGame();
    rt::Rect bar = designBounds(gs().speedControl()->childByName("invBg"));
    // The shelf is 800 x 100 from (0, 380); its edge lines may stand out by their half width.
    EXPECT_NEAR(bar.y, 380, 1.5);
    EXPECT_NEAR(bar.height, 100, 3);
    EXPECT_NEAR(bar.width, 800, 3);
    for (const char* arrow : {"Larrow", "Rarrow"}) {
        SCOPED_TRACE(arrow);
        rt::Rect a = designBounds(gs().childByName(arrow));
        EXPECT_TRUE(a.x + a.width <= 60 || a.x >= 450) << "over the slots at x 50-450";
        EXPECT_GE(a.y, 380 - 16);
        EXPECT_LE(a.y + a.height, 480);
    }
    EXPECT_LT(designBounds(gs().childByName("Larrow")).x, designBounds(gs().childByName("Rarrow")).x);
}

TEST_F(PlayStage, IconsOutsideTheSlotRowAreCoveredAndCannotBePressed) {
    enterGame();
    rt::DisplayObject* key = give("Key1");
    rt::Point centre = key->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(centre.x, 100);
    EXPECT_EQ(stage->targetAt(centre), key) << "a held icon in its slot takes presses";
    // Each place is in the bar's coordinates; the icon's middle and its upper
    // edge, 40 above, must both be hidden there.
    for (double x : {0.0, -30.0, 500.0, 560.0, 700.0, 790.0}) {
        SCOPED_TRACE(x);
        key->setX(x);
        for (double dy : {0.0, -36.0}) {
            rt::Point p = key->localToGlobal({0, dy});
            if (p.x < 1 || p.x > 799) continue;
            EXPECT_NE(stage->targetAt(p), key);
            rt::Argb shown = pixelAt(p);
            key->setVisible(false);
            rt::Argb without = pixelAt(p);
            key->setVisible(true);
            EXPECT_EQ(shown, without) << "the icon shows at " << p.x << "," << p.y;
        }
    }
}

TEST_F(PlayStage, OverlaysStayOutOfSightUntilOpenedAndTheHelpOverlayCoversTheStage) {
    enterGame();
    rt::Rect screen{0, 0, 800, 480};
    for (const char* hidden : {"HelpMc", "wthrough1", "vidLoader", "pausemc", "invmc", "helpBut", "pausebut"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(gs().childByName(hidden)->visible());
    }
    for (const char* parked : {"instMc", "catMc", "moreMc"}) {
        SCOPED_TRACE(parked);
        EXPECT_FALSE(designBounds(gs().childByName(parked)).intersects(screen));
    }
    gs().helpFunc();
    rt::DisplayObject* help = gs().childByName("HelpMc");
    rt::Rect b = designBounds(help);
    EXPECT_TRUE(b.x <= 0 && b.y <= 0 && b.x + b.width >= 800 && b.y + b.height >= 480) << "the dimmer covers all";
    for (const char* button : {"clsBtn", "mgame", "wthrwMc", "musicMc", "instMc"}) {
        SCOPED_TRACE(button);
        rt::DisplayObject* o = help->childByName(button);
        ASSERT_NE(o, nullptr);
        rt::Rect ob = designBounds(o);
        EXPECT_GE(ob.width, 64);
        EXPECT_GE(ob.height, 64);
        EXPECT_EQ(stage->targetAt(centreOf(o)), o);
    }
    // In view, each panel lies inside the stage with its close button reachable.
    struct Panel {
        const char* name;
        const char* close;
    };
    for (Panel p : {Panel{"instMc", "clsBtn"}, Panel{"catMc", "closeBtn"}, Panel{"moreMc", "closeBtn"}}) {
        SCOPED_TRACE(p.name);
        rt::DisplayObject* panel = gs().childByName(p.name);
        panel->setY(0);
        gs().bringToFront(panel);
        rt::Rect pb = designBounds(panel);
        EXPECT_TRUE(pb.x >= 0 && pb.y >= 0 && pb.x + pb.width <= 800 && pb.y + pb.height <= 480);
        EXPECT_EQ(stage->targetAt(centreOf(panel->childByName(p.close))), panel->childByName(p.close));
    }
}

TEST_F(PlayStage, ThePauseScreenLeavesThePauseButtonToEndThePause) {
    probeSucceeds = false;  // the bar waits, and the pause button stays meanwhile
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    frames(10);
    rt::DisplayObject* button = gs().childByName("pausebut");
    ASSERT_TRUE(button->visible());
    tap("gameAll.games.pausebut");
    ASSERT_TRUE(flow().Pause);
    ASSERT_TRUE(gs().childByName("pausemc")->visible());
    EXPECT_EQ(stage->targetAt(centreOf(button)), button) << "the pause screen covers its own way out";
    tap("gameAll.games.pausebut");
    EXPECT_FALSE(flow().Pause);
    EXPECT_FALSE(gs().childByName("pausemc")->visible());
}

TEST_F(PlayStage, TheWalkthroughPanelGivesItsVideoTheWholeAreaBesideItsCloseButton) {
    enterGame();
    rt::DisplayObject* w = gs().childByName("wthrough1");
    w->setVisible(true);
    rt::Point videoTopLeft = w->localToGlobal({0, 0});
    rt::Point videoBottomRight = w->localToGlobal({650, 450});
    EXPECT_GE(videoTopLeft.x, 0);
    EXPECT_LE(videoBottomRight.x, 800);
    EXPECT_GE(videoTopLeft.y, 0);
    EXPECT_LE(videoBottomRight.y, 480);
    rt::Rect video{videoTopLeft.x, videoTopLeft.y, 650, 450};
    rt::DisplayObject* close = w->childByName("wclsBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(designBounds(close).intersects(video)) << "the player would cover its close button";
    EXPECT_EQ(stage->targetAt(centreOf(close)), close);
}

}  // namespace
