// bench_scene [FRAMES]: builds a room-like scene of a few hundred shapes on an
// 800 x 480 stage, with a few dozen clips moving along their timelines, and
// times stage update plus Cairo drawing per frame, first drawing everything
// every frame, then with the static layers marked cacheAsBitmap.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "hosts/cairo/cairo_canvas.h"
#include "hosts/cairo/font_caches.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/clip.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace {

// Changing any of these sizes or counts changes the work per frame, so timings compare only
// between runs with the same values.
constexpr int kWidth = 800, kHeight = 480;
constexpr int kBackShapes = 240;  // the room behind the movers
constexpr int kFrontShapes = 80;  // small furniture in front of them
constexpr int kMovers = 36;
constexpr int kMoverFrames = 48;

// A small deterministic generator so every run builds the same scene.
struct Lcg {
    // The fixed start value makes each new generator repeat the same sequence; the arithmetic
    // wraps at 32 bits.
    std::uint32_t state = 12345;
    double next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and scales the other 24 to [0, 1), so 1 is never reached. From the
        // start value the first result is about 0.020, which range(150, 250) turns into about 152.
        return double(state >> 8) / double(1u << 24);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

// Opaque, with red drawn from a higher range than green, and green from a higher one than blue.
rt::Argb warm(Lcg& rng) {
    return rt::argb(255, unsigned(rng.range(150, 250)), unsigned(rng.range(90, 190)), unsigned(rng.range(40, 120)));
}

// One of the static shapes, somewhere in `area`, at most `size` across.
std::shared_ptr<rt::ShapeData> staticShape(Lcg& rng, int i, const rt::Rect& area, double size) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    // For size 120 the width falls in 30 to 120 and the height in 30 to 90.
    double w = rng.range(size / 4, size), h = rng.range(size / 4, size * 0.75);
    // Taking the shape's own size off the far edge keeps its box inside the area. This holds only
    // while the area is at least as large as the shape.
    double x = rng.range(area.x, area.right() - w), y = rng.range(area.y, area.bottom() - h);
    // The outline repeats every 3 shapes and the fill every 4, so the mix repeats every 12 and
    // each outline gets a gradient in turn: the rounded box at 0, the ellipse at 4, the arch at 8.
    switch (i % 3) {
        case 0:
            l.path.roundRect(x, y, w, h, 8, 8);
            break;
        case 1:
            l.path.ellipse(x + w / 2, y + h / 2, w / 2, h / 2);
            break;
        default:
            // The control points lie above the box, but the curve itself does not reach them: at
            // its middle it is at y + 0.025h, just under the top edge.
            l.path.moveTo(x, y + h).cubicTo(x + w * 0.2, y - h * 0.3, x + w * 0.8, y - h * 0.3, x + w, y + h).close();
            break;
    }
    l.filled = true;
    if (i % 4 == 0) {
        auto g = std::make_shared<rt::Gradient>();
        g->x1 = x;
        g->y1 = y;
        // Same x at both ends, so the colour runs straight down the shape's height.
        g->x2 = x;
        g->y2 = y + h;
        g->stops = {{0, warm(rng)}, {1, warm(rng)}};
        l.fill = rt::Paint::linear(g);
    } else {
        l.fill = rt::Paint::solid(warm(rng));
    }
    // Even shapes get an outline, and so every gradient shape has one. The stroke settings below
    // are filled in either way; this flag decides.
    l.stroked = i % 2 == 0;
    l.stroke = rt::Paint::solid(0xFF5A3A22);
    l.strokeStyle.width = 2;
    l.strokeStyle.join = rt::LineJoin::Round;
    s->layers.push_back(std::move(l));
    return s;
}

void defineSymbols(rt::SymbolLibrary& lib) {
    rt::SymbolDef ball;
    ball.name = "bench.ball";
    ball.kind = rt::SymbolKind::Shape;
    auto data = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    // Centred on the origin, so the mover's rotation turns the ball about its own middle; the
    // off-centre highlight set below is what makes that turn visible.
    l.path.ellipse(0, 0, 18, 18);
    l.filled = true;
    auto g = std::make_shared<rt::Gradient>();
    g->kind = rt::GradientKind::Radial;
    g->x1 = g->x2 = -5;
    g->y1 = g->y2 = -5;
    g->r = 24;
    g->stops = {{0, 0xFFFFE0C0}, {1, 0xFFC0502A}};
    l.fill = rt::Paint::linear(g);
    l.stroked = true;
    l.stroke = rt::Paint::solid(0xFF5A2A1C);
    l.strokeStyle.width = 2;
    data->layers.push_back(std::move(l));
    ball.shape = data;
    lib.define(ball);

    // A clip whose ball travels out and back over its frames.
    rt::SymbolDef mover;
    mover.name = "bench.mover";
    mover.frameCount = kMoverFrames;
    rt::Placement p;
    p.instanceName = "ball";
    // Refers to the ball by name, so the two strings must stay the same.
    p.symbol = "bench.ball";
    p.from = 1;
    p.to = kMoverFrames;
    // Keys at frames 1, 24 and 48. The first and last keep the default pose, so the ball ends
    // where it began and the loop has no jump; the middle one carries it 160 right and 40 up, half
    // turned.
    rt::Keyframe a, b, c;
    a.frame = 1;
    b.frame = kMoverFrames / 2;
    b.x = 160;
    b.y = -40;
    b.rotation = 180;
    c.frame = kMoverFrames;
    a.ease = b.ease = rt::Ease::SineInOut;
    p.keys = {a, b, c};
    mover.placements.push_back(p);
    lib.define(mover);
}

// The stage's tree keeps the layers alive once buildScene returns. The plain pointers are valid
// only as long as the stage is.
struct Scene {
    std::unique_ptr<rt::Stage> stage;
    std::vector<rt::DisplayObject*> staticLayers;
};

Scene buildScene(const rt::SymbolLibrary& lib) {
    Scene scene;
    scene.stage = std::make_unique<rt::Stage>(lib, 30, 1, kWidth, kHeight);
    rt::DisplayObject& root = scene.stage->root();
    // One generator feeds both layers and the movers in turn, so adding or removing a draw
    // anywhere shifts everything after it. It starts afresh on each call, which gives the direct
    // and the cached run the same scene.
    Lcg rng;
    // Two static layers: the room behind the movers and the furniture in front.
    for (int layer = 0; layer < 2; ++layer) {
        auto holder = std::make_shared<rt::DisplayObject>();
        const bool back = layer == 0;
        const int count = back ? kBackShapes : kFrontShapes;
        const rt::Rect area = back ? rt::Rect{0, 0, kWidth, kHeight} : rt::Rect{0, kHeight - 140, kWidth, 140};
        for (int i = 0; i < count; ++i)
            holder->addChild(std::make_shared<rt::Shape>(staticShape(rng, i, area, back ? 120 : 50)));
        if (back) {
            auto label = std::make_shared<rt::TextField>();
            label->setSize(400, 40);
            rt::TextStyle st;
            st.size = 28;
            st.bold = true;
            st.color = 0xFF5A3A22;
            label->setStyle(st);
            label->setText("Benchmark room");
            label->setPosition(20, 10);
            holder->addChild(label);
        }
        // Children are added in drawing order: the back layer, then the movers, then the front
        // layer on the second pass. Moving this call below the mover loop would put the room on
        // top of them.
        scene.staticLayers.push_back(root.addChild(holder));
        if (!back) continue;
        for (int i = 0; i < kMovers; ++i) {
            auto clip = lib.createClip("bench.mover");
            // The margins leave room for the travel: x stays below 600, and 160 of travel plus the
            // ball's radius of 18 ends at 778 of 800. At the top, 80 less 40 less 18 leaves 22.
            clip->setPosition(rng.range(20, kWidth - 200), rng.range(80, kHeight - 40));
            // Movers 0, 6, 12, 18, 24 and 30 glow, six of the 36.
            if (i % 6 == 0) {
                rt::GlowFilter glow;
                glow.color = 0xFFE070;
                clip->setGlow(glow);
            }
            rt::Clip* raw = static_cast<rt::Clip*>(root.addChild(clip));
            // Timeline frames count from 1. With fewer movers than frames, each starts on a frame
            // of its own, 1 to 36, so they do not move in step.
            raw->gotoAndPlay(1 + i % kMoverFrames);
        }
    }
    return scene;
}

// The times are sums over all frames; main divides them by the frame count when printing.
struct Timing {
    double updateMs = 0, drawMs = 0;
    hosts::CairoCanvas::CacheStats stats;
};

Timing run(const rt::SymbolLibrary& lib, bool cached, int frames) {
    // Scene and canvas are both new for each run, so the second run inherits neither clip
    // positions nor the first canvas's cache counts.
    Scene scene = buildScene(lib);
    for (auto* layer : scene.staticLayers) layer->setCacheAsBitmap(cached);
    hosts::CairoCanvas canvas(kWidth, kHeight);
    using Clock = std::chrono::steady_clock;
    Timing t;
    hosts::renderStage(*scene.stage, canvas);  // warm caches and fonts outside the timing
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        scene.stage->advanceFrames(1);
        auto t1 = Clock::now();
        hosts::renderStage(*scene.stage, canvas);
        // Cairo may hold back drawing until a flush, so without this some of the work could escape
        // the draw time.
        cairo_surface_flush(canvas.surface());
        auto t2 = Clock::now();
        t.updateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        t.drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    // Read before the optional picture is written. The counts include the warm-up drawing above.
    t.stats = canvas.cacheStats();
    // When the variable names a directory, the last frame is saved there. Both runs advance by the
    // same number of frames, so the two pictures show the same moment and can be compared. A
    // failed write is only reported.
    if (const char* dir = std::getenv("BENCH_SCENE_PNG")) {
        std::string error;
        std::string path = std::string(dir) + (cached ? "/scene_cached.png" : "/scene_direct.png");
        if (!hosts::writeCanvasPng(canvas, path, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    // atoi gives 0 for text that is no number, so such an argument, like a negative one, falls
    // back to 300. This also keeps the per-frame divisions below away from zero.
    if (frames <= 0) frames = 300;
    rt::SymbolLibrary lib;
    defineSymbols(lib);
    std::printf("scene: %d static shapes in 2 layers, %d moving clips, %dx%d, %d frames\n", kBackShapes + kFrontShapes,
                kMovers, kWidth, kHeight, frames);
    Timing direct = run(lib, false, frames);
    Timing cached = run(lib, true, frames);
    auto line = [frames](const char* name, const Timing& t) {
        std::printf("%-22s update %7.3f ms/frame   draw %7.3f ms/frame   total %7.3f ms/frame\n", name,
                    t.updateMs / frames, t.drawMs / frames, (t.updateMs + t.drawMs) / frames);
    };
    line("draw everything", direct);
    line("cacheAsBitmap layers", cached);
    std::printf("cache: %llu renders, %llu hits, %zu rasters, %.1f MiB\n",
                static_cast<unsigned long long>(cached.stats.renders),
                static_cast<unsigned long long>(cached.stats.hits), cached.stats.rasters,
                double(cached.stats.bytes) / (1 << 20));
    // Above 1 means caching pays: 6 ms direct against 3 ms cached prints 2.00.
    double before = direct.updateMs + direct.drawMs, after = cached.updateMs + cached.drawMs;
    if (after > 0) std::printf("frame time ratio (direct / cached): %.2f\n", before / after);
    // Comes after both runs, whose canvases and scenes are gone by now.
    hosts::releaseFontCaches();
    return 0;
}
