// bench_screens [SECONDS]: the game's own screens on the headless stage at
// 800 x 480, drawn with Cairo the way the native window draws them. Prints,
// for the idle title, play screen and pause dialog, the frames and pixels
// drawn per second (now: only what changed; before: the whole canvas on any
// change at all, shown or not), and the drawing time of animated frames (the
// key's pickup flying over its view, a bar icon dragged over the main wall)
// drawn in part and drawn whole; and the web draw list's words per frame.
// Prints figures, never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/sounds/sounds.h"
#include "game/classes.h"
#include "game/entry.h"
#include "game/play/game_screen.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "hosts/cairo/font_caches.h"
#include "hosts/cairo/stage_painter.h"
#include "hosts/headless/headless_platform.h"
#include "hosts/web/draw_list.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The game started as the tests start it: silent sounds, a probe that succeeds.
struct Game {
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<hosts::HeadlessPlatform> platform;

    Game() {
        game::MyVar = game::MyVarRecord();
        stage = std::make_unique<rt::Stage>(game::library(), 30, 1, kWidth, kHeight);
        platform = std::make_unique<hosts::HeadlessPlatform>([](const std::string&) {});
        platform->setHttpResponder([](const std::string&) -> std::optional<rt::HttpResult> {
            rt::HttpResult r;
            r.ok = true;
            r.status = 200;
            return r;
        });
        platform->registerSilence(art::soundNames(), 0.1);
        game::startApp(*stage, *platform);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            stage->advanceFrames(1);
            platform->pump(stage->now());
        }
    }
    rt::DisplayObject* find(const std::string& path) { return stage->document()->findPath(path); }
    rt::Point centreOf(rt::DisplayObject* o) {
        rt::Rect b = o->bounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void tap(const std::string& path) {
        if (rt::DisplayObject* o = find(path)) {
            stage->pointerDown(1, centreOf(o));
            stage->pointerUp(1, centreOf(o));
        }
    }
    game::GameScreen& screen() { return *static_cast<game::AppRoot*>(stage->document())->gameAll()->games(); }
    void enterGame() {
        tap("gameAll.playbtn");
        tap("gameAll.skipbtn");
        frames(150);
    }
};

// Draws a game frame by frame as the window does, counting and timing it,
// and as the hosts did before: the whole canvas whenever anything changed.
struct Meter {
    Game& game;
    hosts::StagePainter painter{kWidth, kHeight};
    hosts::CairoCanvas whole{kWidth, kHeight};  // drawn as the hosts drew before: all of it, no rasters
    struct Figures {
        int frames = 0;
        int drawn = 0, drawnBefore = 0;
        double pixels = 0;
        double partialMs = 0, wholeMs = 0, worstPartialMs = 0;
    };

    explicit Meter(Game& g) : game(g) {
        whole.setRasterCaching(false);
        rt::DamageRegion all;
        all.addAll();
        painter.paint(*game.stage, all);
        hosts::renderStage(*game.stage, whole);
        game.stage->takeDamage(&painter.work());
    }
    // One frame; with `timeWhole`, the frame is also drawn whole, timed.
    void frame(Figures& f, bool timeWhole) {
        game.frames(1);
        ++f.frames;
        if (game.stage->damage().pendingObjects() > 0 || game.stage->damage().invalidatedAll()) ++f.drawnBefore;
        auto t0 = Clock::now();
        rt::DamageRegion drawn = painter.paint(*game.stage, game.stage->takeDamage(&painter.work()));
        double ms = msSince(t0);
        if (drawn.empty()) return;
        ++f.drawn;
        f.pixels += drawn.area({0, 0, double(kWidth), double(kHeight)});
        f.partialMs += ms;
        f.worstPartialMs = std::max(f.worstPartialMs, ms);
        if (!timeWhole) return;
        auto t1 = Clock::now();
        hosts::renderStage(*game.stage, whole);
        cairo_surface_flush(whole.surface());
        f.wholeMs += msSince(t1);
    }
    Figures idle(double seconds) {
        Figures f;
        int n = int(seconds * game.stage->frameRate());
        for (int i = 0; i < n; ++i) frame(f, false);
        return f;
    }
};

void printIdle(const char* name, const Meter::Figures& f, double seconds) {
    const double canvas = double(kWidth) * kHeight;
    std::printf("%-28s now: %5.1f frames/s %10.0f pixels/s   before: %5.1f frames/s %10.0f pixels/s\n", name,
                f.drawn / seconds, f.pixels / seconds, f.drawnBefore / seconds, f.drawnBefore * canvas / seconds);
}

void printAnimated(const char* name, const Meter::Figures& f) {
    if (f.drawn == 0) {
        std::printf("%-28s nothing was drawn\n", name);
        return;
    }
    std::printf("%-28s %3d frames drawn: in part %6.3f ms/frame (worst %6.3f), whole %6.3f ms/frame, "
                "%5.1f%% of the pixels\n",
                name, f.drawn, f.partialMs / f.drawn, f.worstPartialMs, f.wholeMs / f.drawn,
                100.0 * f.pixels / (double(f.drawn) * kWidth * kHeight));
}

// Words the web host hands the page per frame of `play`, against a whole frame.
void printWebWords(const char* name, Game& g, int frames, const std::function<void()>& start) {
    web::DrawList list([](const std::string&, const std::string& text) { return double(text.size()) * 8; });
    list.setSize(kWidth, kHeight);
    web::recordFrame(list, *g.stage, 1, true);
    const std::size_t whole = list.words().size();
    if (start) start();
    std::size_t words = 0;
    int handed = 0;
    for (int i = 0; i < frames; ++i) {
        g.frames(1);
        if (!web::recordFrame(list, *g.stage, 1, false)) continue;
        ++handed;
        words += list.words().size();
    }
    std::printf("%-28s web: %3d of %3d frames handed to the page, %7.0f words each (a whole frame: %zu)\n", name,
                handed, frames, handed ? double(words) / handed : 0.0, whole);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    if (!(seconds > 0)) seconds = 10;
    std::printf("the game's screens at %dx%d, %.0f s of game time idle each\n", kWidth, kHeight, seconds);
    {
        Game g;
        g.frames(90);
        Meter m(g);
        printIdle("title, idle", m.idle(seconds), seconds);
        g.enterGame();
        m.idle(1);
        printIdle("play screen, idle", m.idle(seconds), seconds);
        g.screen().pauseit();
        m.idle(1);
        printIdle("pause dialog, idle", m.idle(seconds), seconds);
        g.screen().pauseit();
        m.idle(1);

        // The key's pickup: it glows, flies to the middle, waits and fades, over its view.
        Meter::Figures pickup;
        for (int round = 0; round < 10; ++round) {
            game::MyVar.key1_taken = false;
            g.screen().gotoView("main");
            g.frames(2);
            g.screen().gotoView("f4");
            m.idle(1);
            rt::DisplayObject* content = g.screen().viewContent();
            rt::DisplayObject* key = content ? content->childByName("key1") : nullptr;
            if (!key) break;
            g.stage->pointerDown(1, g.centreOf(key));
            g.stage->pointerUp(1, g.centreOf(key));
            for (int i = 0; i < 40; ++i) m.frame(pickup, true);
        }
        printAnimated("pickup flight over f4", pickup);

        // A held icon dragged from the bar across the main wall and let go.
        Meter::Figures drag;
        g.screen().gotoView("main");
        m.idle(1);
        rt::DisplayObject* icon = g.screen().icon("Mask1");
        icon->setVisible(true);
        g.screen().andInvFunc(icon);
        m.idle(1);
        for (int round = 0; round < 5; ++round) {
            rt::Point from = g.centreOf(icon), to{300, 200};
            g.stage->pointerDown(1, from);
            for (int i = 1; i <= 20; ++i) {
                g.stage->pointerMove(1, {from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20});
                m.frame(drag, true);
            }
            g.stage->pointerUp(1, to);
            for (int i = 0; i < 10; ++i) m.frame(drag, true);
        }
        printAnimated("icon dragged over main", drag);
    }
    {
        Game g;
        g.enterGame();
        g.frames(30);
        printWebWords("play screen, idle 10 s", g, 300, {});
        printWebWords("pickup flight over f4", g, 40, [&g] {
            g.screen().gotoView("f4");
            g.frames(2);
            rt::DisplayObject* content = g.screen().viewContent();
            if (rt::DisplayObject* key = content ? content->childByName("key1") : nullptr) {
                g.stage->pointerDown(1, g.centreOf(key));
                g.stage->pointerUp(1, g.centreOf(key));
            }
        });
    }
    hosts::releaseFontCaches();
    return 0;
}
