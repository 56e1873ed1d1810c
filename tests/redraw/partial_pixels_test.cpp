// Partial redraws equal full ones: a picture that only ever takes what the
// stage says changed, drawn by the native window's painter, is compared
// pixel for pixel with a fresh full drawing of the stage, during and after
// a long random session and through each scene of the table.
#include <cstring>
#include <filesystem>
#include <functional>

#include "hosts/cairo/stage_painter.h"
#include "redraw_fixture.h"
#include "runtime/random.h"

namespace {

using redrawfix::describe;

// Keeps a window's picture up to date from reported damage alone and checks it against one drawn
// from nothing. openWindow paints the whole stage once; after that frame advances the game,
// drawChanges repaints the damaged region into shown, and expectSameAsFullDrawing compares the
// pixels. Because shown is carried from frame to frame, a change the stage fails to report stays
// behind as stale pixels. The parameterised test plays a random session, closes what it opened,
// runs one scene of the table and checks that enough was compared and drawn in part.
class PartialPixels : public redrawfix::RedrawTest {
public:
    // What the scenes of the table use.
    using RoomTest::centreOf;
    using RoomTest::give;
    using RoomTest::go;
    using RoomTest::gs;
    using RoomTest::stage;
    using RoomTest::tap;
    using RoomTest::tapInView;
    using RoomTest::touchPoint;

    std::unique_ptr<hosts::StagePainter> painter;
    std::unique_ptr<hosts::CairoCanvas> shown;  // takes what the painter drew, like the window's texture
    rt::Random rng{1};
    int compared = 0;
    double partialPixels = 0, framesDrawn = 0;
    std::string scene = "start";

    // Cairo's fonts are let go after each test: the canvases go first.
    void TearDown() override {
        // Members live until the fixture's destructor, which GoogleTest runs after TearDown, so
        // without these resets the canvases would outlast the base class's clean-up.
        painter.reset();
        shown.reset();
        RedrawTest::TearDown();
    }

    // Starts the incremental picture afresh at the stage's present size. Damage pending so far is
    // taken and dropped, because the whole stage is painted right after. Has to run before the
    // first frame, which uses both canvases, and again after a resize.
    void openWindow() {
        painter = std::make_unique<hosts::StagePainter>(stage->width(), stage->height());
        shown = std::make_unique<hosts::CairoCanvas>(stage->width(), stage->height());
        stage->takeDamage(&painter->work());
        rt::DamageRegion all;
        all.addAll();
        painter->copyTo(*shown, painter->paint(*stage, all));
    }
    // A frame of the game, then what changed drawn onto the shown canvas.
    void frame(bool compare = true) {
        frames(1);
        drawChanges();
        if (compare) expectSameAsFullDrawing();
    }
    void drawChanges() {
        rt::DamageRegion drawn = painter->paint(*stage, stage->takeDamage(&painter->work()));
        painter->copyTo(*shown, drawn);
        if (drawn.empty()) return;
        ++framesDrawn;
        // Frames that redraw the whole stage add nothing here, so a sum above zero shows that at
        // least one frame took the partial path.
        if (!drawn.all()) partialPixels += drawn.area({});
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The pointer pressed, moved in steps with a frame between, and lifted.
    void drag(rt::Point from, rt::Point to, int steps) {
        stage->pointerDown(1, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            // The last step, i == steps, lands exactly on the target. From {600, 200} to {150,
            // 210} in 6 steps, the first move goes to x = 600 - 450 / 6 = 525 and y = 200 + 10 /
            // 6, about 201.7.
            stage->pointerMove(1, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
            frame();
        }
        stage->pointerUp(1, to);
        frame();
    }
    void tapAt(rt::Point p) {
        stage->pointerDown(1, p);
        stage->pointerUp(1, p);
    }
    // Taps and drags anywhere over the view and the bar but the help button
    // (the overlay has its scene, and its panels would end the session),
    // with waits between; compared every few frames.
    void randomSession(int actions) {
        scene = "random session";
        rt::DisplayObject* help = find("gameAll.games.speedControl.helpBut");
        auto point = [&] {
            rt::Rect avoid = help ? rt::shownBounds(*help, nullptr) : rt::Rect{};
            for (;;) {
                rt::Point p{rng.next() * stage->width(), rng.next() * stage->height()};
                if (!avoid.contains(p)) return p;
            }
        };
        for (int i = 0; i < actions; ++i) {
            double pick = rng.next();
            // About 55 % of the actions are taps and 25 % are drags; the remaining 20 % touch
            // nothing and just let frames pass.
            if (pick < 0.55) {
                tapAt(point());
            } else if (pick < 0.8) {
                rt::Point a = point(), b = point();
                stage->pointerDown(1, a);
                for (int k = 1; k <= 3; ++k) {
                    stage->pointerMove(1, {a.x + (b.x - a.x) * k / 3, a.y + (b.y - a.y) * k / 3});
                    frame(false);
                }
                stage->pointerUp(1, b);
            }
            int wait = 1 + int(rng.next() * 6);
            // A wait lasts 1 to 6 frames, and for every fourth action its last frame is compared:
            // with 150 actions, i = 0, 4, ... 148, or 38 comparisons. The other frames still feed
            // shown, so a stale pixel from one of them can be caught later.
            for (int k = 0; k < wait; ++k) frame(k == wait - 1 && i % 4 == 0);
        }
        expectSameAsFullDrawing();
    }
    // Back to the play screen with nothing over it, whatever the session opened.
    void backToPlay() {
        if (gs().childByName("HelpMc")->visible()) gs().helpClsFunc();
        // Here pauseit closes the dialog; the visibility test matters because the same call opens
        // it when it is not shown.
        if (gs().childByName("pausemc")->visible()) gs().pauseit();
        if (stage->dragged()) gs().bstopdrag();
        run(10);
    }

    // The objects whose drawing covers a device point, for a failure's message.
    std::string drawnAt(double x, double y) {
        std::string out;
        std::function<void(const rt::DisplayObject&, const std::string&)> walk = [&](const rt::DisplayObject& o,
                                                                                    const std::string& path) {
            if (!rt::shownBounds(o, &painter->work()).contains({x, y})) return;
            if (o.kind() == rt::ObjectKind::Shape || o.kind() == rt::ObjectKind::Text) out += path + " ";
            for (const auto& c : o.children()) walk(*c, path + "." + c->name());
        };
        walk(stage->root(), "stage");
        return out;
    }

    void expectSameAsFullDrawing() {
        ++compared;
        hosts::CairoCanvas fresh(shown->width(), shown->height());
        hosts::renderStage(*stage, fresh);
        // Cairo may hold drawing back, so its surfaces must be flushed before their memory is read
        // directly.
        cairo_surface_flush(shown->surface());
        cairo_surface_flush(fresh.surface());
        const int w = shown->width(), h = shown->height();
        const int stride = cairo_image_surface_get_stride(shown->surface());
        const unsigned char* a = cairo_image_surface_get_data(shown->surface());
        const unsigned char* b = cairo_image_surface_get_data(fresh.surface());
        long differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y) {
            // Stride counts bytes and may exceed the row's pixels, so rows are stepped by stride
            // but compared over w * 4 bytes, 3200 for a width of 800. One stride serves both
            // surfaces because they have the same size.
            const auto* ra = reinterpret_cast<const std::uint32_t*>(a + std::size_t(y) * std::size_t(stride));
            const auto* rb = reinterpret_cast<const std::uint32_t*>(b + std::size_t(y) * std::size_t(stride));
            if (std::memcmp(ra, rb, std::size_t(w) * 4) == 0) continue;
            for (int x = 0; x < w; ++x)
                if (ra[x] != rb[x]) {
                    if (differing++ == 0) firstX = x, firstY = y;
                }
        }
        if (differing == 0) return;
        ADD_FAILURE() << scene << ", frame " << stage->frameCount() << ": " << differing
                      << " pixels differ from a full drawing, the first at " << firstX << "," << firstY << " ("
                      << std::hex << shown->pixel(firstX, firstY) << " drawn, " << fresh.pixel(firstX, firstY)
                      << " in full)" << std::dec << "; drawn there: " << drawnAt(firstX + 0.5, firstY + 0.5);
        std::filesystem::create_directories(SHELL_REVIEW_DIR);
        std::string stem = std::string(SHELL_REVIEW_DIR) + "/" + std::to_string(stage->frameCount());
        hosts::writeCanvasPng(*shown, stem + "_partial.png", nullptr);
        hosts::writeCanvasPng(fresh, stem + "_full.png", nullptr);
        // The next comparison starts from a right picture again.
        hosts::renderStage(*stage, *shown);
    }
};

struct SceneCase {
    const char* name;
    std::function<void(PartialPixels&)> play;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

// A scene starts after a random session, so it cannot count on the view, the held items or the
// flags being as they were at the start; it sets up what it needs, as the pickup does by clearing
// key1_taken.
const SceneCase kScenes[] = {
    {.name = "pickup",
     .play =
         [](PartialPixels& t) {
             game::MyVar.key1_taken = false;
             t.go("f4");
             t.run(3);
             t.tapInView("key1");
             t.run(45);  // the flight, the wait and the fade
         }},
    {.name = "drag of a bar icon",
     .play =
         [](PartialPixels& t) {
             t.go("main");
             rt::DisplayObject* icon = t.give("Mask1");
             t.run(2);
             t.drag(t.touchPoint(icon), {300, 200}, 12);
             t.run(10);
         }},
    {.name = "bar scroll",
     .play =
         [](PartialPixels& t) {
             for (const char* item : {"Wood1", "Wood2", "Wood3", "Wood4", "Shape1", "Shape2", "Coin"}) t.give(item);
             t.run(2);
             for (const char* arrow : {"Larrow", "Rarrow"}) {
                 rt::Point at = t.centreOf(t.gs().childByName(arrow));
                 t.stage->pointerDown(1, at);
                 t.run(3);
                 t.stage->pointerUp(1, at);
                 t.run(40);
             }
         }},
    {.name = "view change",
     .play =
         [](PartialPixels& t) {
             t.go("main");
             t.run(2);
             for (const char* button : {"leftbtn", "leftbtn", "rightbtn", "downbtn"}) {
                 // Looked up at its turn, since the views passed through may show different
                 // arrows; a missing or hidden one is skipped and its 8 frames run all the same.
                 rt::DisplayObject* b = t.gs().childByName(button);
                 if (b && b->visible()) t.tapAt(t.centreOf(b));
                 t.run(8);
             }
             t.drag({600, 200}, {150, 210}, 6);  // a swipe
             t.run(8);
             for (const char* view : {"f1", "f2", "f3", "main", "f7", "f27"}) {
                 t.gs().gotoView(view);
                 t.run(6);
             }
         }},
    {.name = "help overlay",
     .play =
         [](PartialPixels& t) {
             t.tap("gameAll.games.speedControl.helpBut");
             t.run(5);
             t.tap("gameAll.games.HelpMc.instMc");
             t.run(12);  // the instructions slide in
             t.tap("gameAll.games.instMc.clsBtn");
             t.run(12);
             t.tap("gameAll.games.HelpMc.clsBtn");
             t.run(5);
         }},
    {.name = "pause dialog",
     .play =
         [](PartialPixels& t) {
             t.gs().pauseit();
             t.run(10);
             t.tapAt({400, 240});
             t.run(5);
             t.gs().pauseit();
             t.run(10);
         }},
    {.name = "resize",
     .play =
         [](PartialPixels& t) {
             for (auto [w, h] : {std::pair{640, 400}, std::pair{1024, 600}, std::pair{800, 480}}) {
                 t.stage->resize(w, h);
                 t.openWindow();  // a host's canvas follows the window's size
                 t.run(3);
                 t.randomSession(15);
             }
         }},
};

// Joins the parameter to the fixture once both types are known: SceneCase's play takes a
// PartialPixels&, so PartialPixels itself does not depend on SceneCase.
class PartialRedraws : public PartialPixels, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(PartialRedraws, EqualAFullDrawingAfterARandomSession) {
    enterGame();
    rng = rt::Random(1000 + std::uint64_t(&GetParam() - kScenes));
    openWindow();
    randomSession(150);
    backToPlay();
    scene = GetParam().name;
    GetParam().play(*this);
    expectSameAsFullDrawing();
    // The session gives 39 comparisons, 38 within it and one at its end, backToPlay gives 10 and
    // the check above 1, which makes 50. The scene itself must therefore add at least one.
    EXPECT_GT(compared, 50);
    EXPECT_GT(framesDrawn, 10) << "the scene drew";
    EXPECT_GT(partialPixels, 0) << "and drew some frames only in part";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PartialRedraws, ::testing::ValuesIn(kScenes), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in a test name, so "bar scroll"
    // becomes "bar_scroll". Names must stay distinct after this change.
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
