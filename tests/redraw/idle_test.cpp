// Idle screens of the game draw nothing: the title, the play screen between
// clock ticks and the pause dialog; a clock tick draws the clock's box and
// only what lies under it. Both hosts' ways of drawing are checked: the
// region and commands of a frame, and the web's recorded frame.
#include <cstring>

#include "hosts/web/draw_list.h"
#include "redraw_fixture.h"

namespace {

using redrawfix::describe;

class IdleScreens : public redrawfix::RedrawTest {
protected:
    // The play screen, settled: the bar set up, the first view entered.
    void settleOnPlayScreen() {
        enterGame();
        waitMs(5000);
        draw();
    }
    rt::Rect clockBox() {
        rt::DisplayObject* times = gs().childByName("times");
        EXPECT_NE(times, nullptr);
        return times ? rt::shownBounds(*times, &canvas) : rt::Rect{};
    }
};

bool within(const rt::Rect& inner, const rt::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

rt::Rect grown(const rt::Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

TEST_F(IdleScreens, TheTitleDrawsNothing) {
    probeSucceeds = true;
    startApp();
    waitMs(3000);
    draw();
    std::vector<Frame> drawn = idle(90);
    EXPECT_TRUE(drawn.empty()) << drawn.size() << " frames drawn, the first " << describe(drawn[0].region);
}

TEST_F(IdleScreens, ThePlayScreenDrawsOnlyTheClockOncePerSecond) {
    settleOnPlayScreen();
    ASSERT_EQ(stage->frameRate(), 30);
    const rt::Rect clock = clockBox();
    ASSERT_FALSE(clock.isEmpty());
    std::string before = textOf("gameAll.games.times");
    std::vector<Frame> drawn = idle(90);
    EXPECT_NE(textOf("gameAll.games.times"), before) << "the clock ran";
    ASSERT_EQ(drawn.size(), 3u) << "one frame per tick in three seconds";
    // The host grows the region by two pixels for antialiasing and rounds it out.
    const rt::Rect allowed = grown(clock, 3);
    for (const Frame& f : drawn) {
        for (const rt::Rect& r : f.region.rects())
            EXPECT_TRUE(within(r, allowed)) << describe(r) << " outside the clock's box " << describe(clock);
        ASSERT_FALSE(f.commands.empty());
        int texts = 0;
        for (const auto& c : f.commands) {
            // (A fill of no area, such as a stroked line's, changes no pixel anywhere.)
            EXPECT_TRUE(c.device.isEmpty() || c.device.intersects(allowed)) << c.kind << " at " << describe(c.device) << " drawn for a tick";
            texts += c.kind == "text";
        }
        EXPECT_EQ(texts, 1) << "the clock's text alone";
    }
}

TEST_F(IdleScreens, ThePauseDialogDrawsNothing) {
    settleOnPlayScreen();
    gs().pauseit();
    ASSERT_TRUE(flow().Pause);
    EXPECT_EQ(idle(1).size(), 1u) << "the dialog is drawn as it opens";
    std::vector<Frame> drawn = idle(90);
    EXPECT_TRUE(drawn.empty()) << drawn.size() << " frames drawn, the first " << describe(drawn[0].region);
}

// The web host hands the page no frame at all while idle, and for a tick a
// frame that starts by clearing and clipping to the clock's box.
TEST_F(IdleScreens, TheWebFrameOfATickIsTheClocksBoxAlone) {
    settleOnPlayScreen();
    web::DrawList list([](const std::string&, const std::string& text) { return double(text.size()) * 8; });
    const double ratio = 2;
    list.setSize(int(800 * ratio), int(480 * ratio));
    ASSERT_TRUE(web::recordFrame(list, *stage, ratio, true));
    const std::size_t wholeFrame = list.words().size();
    int handedOver = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (!web::recordFrame(list, *stage, ratio, false)) continue;
        ++handedOver;
        const auto& w = list.words();
        ASSERT_EQ(w.at(0), std::uint32_t(web::Op::Region));
        ASSERT_GE(w.at(1), 1u);
        const rt::Rect clock = clockBox();
        const rt::Rect allowed{clock.x * ratio - 3, clock.y * ratio - 3, clock.width * ratio + 6,
                               clock.height * ratio + 6};
        for (std::uint32_t k = 0; k < w[1]; ++k) {
            float v[4];
            std::memcpy(v, &w[2 + 4 * k], sizeof v);
            rt::Rect r{v[0], v[1], v[2], v[3]};
            EXPECT_TRUE(within(r, allowed)) << describe(r) << " outside " << describe(allowed);
        }
        EXPECT_LT(list.words().size() * 4, wholeFrame) << "a tick records a small part of a whole frame";
    }
    EXPECT_EQ(handedOver, 1) << "one tick in a second of frames";
}

}  // namespace
