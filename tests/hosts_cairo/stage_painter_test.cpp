// The painter that draws a stage only where it changed: after each of many
// random changes to a small scene of every kind of drawing (gradients, a
// shape of many paths, a glow, a mask, text, alpha, turns and scales), the
// picture it keeps is the same, pixel for pixel, as a fresh full drawing;
// and a shape of many paths is drawn from a raster kept while it stays on
// its pixel grid.
#include <cairo.h>

#include <cstring>
#include <memory>
#include <vector>

#include "canvas_fixture.h"
#include "hosts/cairo/stage_painter.h"
#include "runtime/random.h"
#include "runtime/text_field.h"

namespace cairo_test {
namespace {

// Compares drawing by parts with drawing in full. The constructor builds a scene out of blob()
// shapes and a text field, then paints it whole into `shown`. After a change, redraw() takes the
// stage's damage, has the painter draw it and copies the drawn region to `shown`;
// differingPixels() renders the stage on a new canvas and counts the pixels that differ. Each
// drawn region has to be copied before the next redraw, or `shown` falls behind. The number of
// layers given to blob() matters too: shapes of many paths are kept as rasters.
std::shared_ptr<rt::ShapeData> blob(double w, double h, rt::Argb a, rt::Argb b, int layers) {
    auto s = std::make_shared<rt::ShapeData>();
    for (int i = 0; i < layers; ++i) {
        rt::ShapeLayer l;
        // Runs from 0 to just under 1, so that each path has its own outline.
        double k = double(i) / layers;
        l.path.moveTo(w * k, h * 0.1).cubicTo(w, -h * 0.2 + k * 7, w * 1.1, h, w * (1 - k), h).lineTo(0, h * (0.5 + k / 3));
        l.path.close();
        l.filled = true;
        auto g = std::make_shared<rt::Gradient>();
        g->x1 = 0;
        g->y1 = 0;
        g->x2 = w * 0.7 + i;
        g->y2 = h * 0.9;
        g->stops = {{0, a}, {1, i % 2 ? b : 0xFF40A060}};
        // The remainders mix the kinds of paint: layer 0 is solid b with a stroke, layer 1 a
        // gradient from a to b at opacity 0.6, layer 3 solid a. A blob of one layer is therefore
        // always plain b with a stroke.
        l.fill = i % 3 ? rt::Paint::linear(g) : rt::Paint::solid(i % 2 ? a : b);
        l.stroked = i % 4 == 0;
        l.stroke = rt::Paint::solid(0xFF302010);
        l.strokeStyle.width = 1.5;
        l.opacity = i % 5 == 1 ? 0.6 : 1;
        s->layers.push_back(std::move(l));
    }
    return s;
}

class StagePainterTest : public ::testing::Test {
protected:
    // Must stay above the stage, which is constructed from it; members are initialised in the
    // order they are declared.
    rt::SymbolLibrary library;
    rt::Stage stage{library, 30, 1, 240, 160};
    std::vector<std::shared_ptr<rt::DisplayObject>> movers;
    std::unique_ptr<hosts::StagePainter> painter = std::make_unique<hosts::StagePainter>(240, 160);
    std::unique_ptr<hosts::CairoCanvas> shown = std::make_unique<hosts::CairoCanvas>(240, 160);

    StagePainterTest() {
        auto room = std::make_shared<rt::Shape>(blob(240, 160, 0xFFE8D0A0, 0xFFB08050, 24));
        // Added directly and not through add(), so the room is not among the movers and stays the
        // backdrop at index 0.
        stage.root().addChild(room);
        auto add = [&](std::shared_ptr<rt::DisplayObject> o, double x, double y) {
            o->setPosition(x, y);
            stage.root().addChild(o);
            movers.push_back(o);
        };
        add(std::make_shared<rt::Shape>(blob(50, 40, 0xFF3060C0, 0xFFC03060, 3)), 20, 20);
        add(std::make_shared<rt::Shape>(blob(60, 50, 0xFF60C030, 0xFF306030, 20)), 120, 30);
        auto glowing = std::make_shared<rt::Shape>(blob(30, 30, 0xFFFFE070, 0xFFE0A020, 2));
        rt::GlowFilter g;
        g.blurX = g.blurY = 6;
        g.strength = 3;
        glowing->setGlow(g);
        add(glowing, 80, 90);
        auto picture = std::make_shared<rt::Shape>(blob(80, 60, 0xFF8040C0, 0xFF40C0C0, 4));
        auto window = std::make_shared<rt::Shape>(blob(40, 30, 0xFF000000, 0xFF000000, 1));
        add(picture, 150, 90);
        add(window, 160, 100);
        // Mask and masked shape are both movers. Moving the window alone changes what the picture
        // shows, and the damage has to cover that.
        picture->setMask(window);
        auto label = std::make_shared<rt::TextField>();
        label->setSize(120, 24);
        label->setText("Partial redraw");
        add(label, 10, 120);
        // The damage collected while building the scene is dropped, since the first paint covers
        // everything through addAll(). Later redraws then deal with what changed after this point.
        stage.takeDamage(&painter->work());
        rt::DamageRegion all;
        all.addAll();
        painter->copyTo(*shown, painter->paint(stage, all));
    }
    ~StagePainterTest() override {
        painter.reset();
        shown.reset();
    }
    rt::DamageRegion redraw() {
        rt::DamageRegion drawn = painter->paint(stage, stage.takeDamage(&painter->work()));
        // Only the drawn region is copied. Anything the damage missed keeps its old pixels here
        // and is found by differingPixels().
        painter->copyTo(*shown, drawn);
        return drawn;
    }
    long differingPixels() {
        // A new canvas for each comparison has no raster from earlier steps, so a stale one in the
        // painter cannot hide.
        hosts::CairoCanvas fresh(240, 160);
        hosts::renderStage(stage, fresh);
        // Cairo may hold back drawing; it must be flushed before the pixel memory is read
        // directly.
        cairo_surface_flush(fresh.surface());
        cairo_surface_flush(shown->surface());
        long n = 0;
        // The stride is in bytes and a pixel takes 4. Both canvases have the same width, so one
        // stride serves for both.
        const int stride = cairo_image_surface_get_stride(fresh.surface());
        const unsigned char* a = cairo_image_surface_get_data(fresh.surface());
        const unsigned char* b = cairo_image_surface_get_data(shown->surface());
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x) n += std::memcmp(a + y * stride + x * 4, b + y * stride + x * 4, 4) != 0;
        return n;
    }
};

TEST_F(StagePainterTest, PartialRedrawsEqualAFullDrawingThroughRandomChanges) {
    // The fixed seed repeats the same changes on each run, so a failing step can be reproduced.
    rt::Random rng(5);
    int partial = 0;
    for (int step = 0; step < 200; ++step) {
        auto& o = movers[std::size_t(rng.below(int(movers.size())))];
        switch (rng.below(5)) {
            case 0: o->setPosition(o->x() + rng.next() * 20 - 10, o->y() + rng.next() * 16 - 8); break;
            case 1: o->setRotation(o->rotation() + rng.next() * 40 - 20); break;
            case 2: o->setScale(0.6 + rng.next()); break;
            // About one time in five the object vanishes altogether, which tests that its old
            // place is repainted and that it can come back.
            case 3: o->setAlpha(rng.next() < 0.2 ? 0 : 0.3 + rng.next() * 0.7); break;
            // The root has seven children, the room and six movers, so this picks an index from 1
            // to 6 and never goes below the room.
            default: stage.root().setChildIndex(o.get(), 1 + rng.below(stage.root().numChildren() - 1)); break;
        }
        rt::DamageRegion drawn = redraw();
        partial += !drawn.empty() && !drawn.all();
        // Stops at the first difference, since wrong pixels could linger in `shown` and blame
        // later steps.
        ASSERT_EQ(differingPixels(), 0) << "after step " << step;
    }
    // Without this count a painter that redrew everything each time would pass.
    EXPECT_GT(partial, 150) << "most steps redrew a part";
}

TEST_F(StagePainterTest, AShapeOfManyPathsIsDrawnFromARasterWhileItKeepsToItsPixelGrid) {
    // The blob of twenty layers, by the order of the add() calls in the constructor.
    auto& many = movers[1];
    auto before = painter->work().cacheStats();
    EXPECT_GE(before.rasters, 2u) << "the room and the shape of twenty paths";
    // Whole steps leave the fraction of the position as it was, and that is what the kept raster
    // depends on.
    many->setPosition(many->x() + 3, many->y() - 2);
    redraw();
    auto moved = painter->work().cacheStats();
    EXPECT_EQ(moved.renders, before.renders) << "moved by whole pixels: the same raster";
    EXPECT_GT(moved.hits, before.hits);
    many->setX(many->x() + 0.25);
    redraw();
    // Exactly one more: the room has not moved and goes on using its own raster.
    EXPECT_EQ(painter->work().cacheStats().renders, moved.renders + 1) << "off its grid: rendered again";
    EXPECT_EQ(differingPixels(), 0);
}

}  // namespace
}  // namespace cairo_test
