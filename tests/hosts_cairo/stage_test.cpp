// Whole stages on the Cairo canvas: scaling, PNG snapshots and the raster
// cache of cacheAsBitmap subtrees.
#include "runtime/stage.h"

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>

#include "canvas_fixture.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/render.h"

namespace cairo_test {
namespace {

// Renders a small stage, one layer with a red and a blue square made by box(), straight to a
// canvas or through a PNG file, and checks sizes and pixels. CachedStageTest draws it on two
// canvases, one that keeps rasters and one that does not. The second is the reference for the
// picture, while cacheStats() of the first tells whether a raster was rendered, reused or dropped.
// Those counts of renders and hits add up over a test, so each expected number includes the draws
// before it.
std::shared_ptr<rt::ShapeData> box(double x, double y, double w, double h, rt::Argb color) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path.rect(x, y, w, h);
    l.filled = true;
    l.fill = rt::Paint::solid(color);
    s->layers.push_back(l);
    return s;
}

class StageTest : public ::testing::Test {
protected:
    rt::SymbolLibrary library;
    rt::Stage stage{library, 30, 1, 200, 100};
    // A layer holding a red and a blue square, under one parent.
    std::shared_ptr<rt::DisplayObject> layer = std::make_shared<rt::DisplayObject>();
    std::shared_ptr<rt::Shape> red = std::make_shared<rt::Shape>(box(0, 0, 20, 20, kRed));
    std::shared_ptr<rt::Shape> blue = std::make_shared<rt::Shape>(box(0, 0, 20, 20, kBlue));

    StageTest() {
        layer->addChild(red);
        layer->addChild(blue);
        blue->setPosition(40, 0);
        // Together with the squares' own offsets this puts red at stage 10..30 x 10..30 and blue
        // at 50..70 x 10..30, the areas the pixel checks count on.
        layer->setPosition(10, 10);
        stage.root().addChild(layer);
    }
};

TEST_F(StageTest, RenderStretchesTheStageOverTheCanvas) {
    hosts::CairoCanvas canvas(400, 200);  // twice the stage
    // The scale follows from the two sizes, 400/200 and 200/100, so the red square covers 20..60
    // on the canvas.
    hosts::renderStage(stage, canvas);
    EXPECT_TRUE(near(canvas.pixel(30, 30), kRed, 0));    // stage (15,15)
    EXPECT_TRUE(near(canvas.pixel(110, 30), kBlue, 0));  // stage (55,15)
    EXPECT_TRUE(near(canvas.pixel(10, 10), kWhite, 0));  // the background
    EXPECT_TRUE(near(canvas.pixel(300, 150), kWhite, 0));
}

TEST_F(StageTest, SnapshotIsWrittenAtItsScaleAndReadsBack) {
    std::string path = ::testing::TempDir() + "stage_snapshot.png";
    std::string error;
    // 200 x 100 at 1.5 gives the 300 x 150 expected below.
    ASSERT_TRUE(hosts::writeStagePng(stage, path, 1.5, &error)) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of the surface it returns, not by a null
    // pointer, so this comes before any other use.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 300);
    EXPECT_EQ(cairo_image_surface_get_height(png), 150);
    hosts::CairoCanvas read(png);
    // Pixel 22 has its centre at 22.5, and 22.5 / 1.5 = 15.
    EXPECT_TRUE(near(read.pixel(22, 22), kRed, 0));  // stage (15,15)
    cairo_surface_destroy(png);
    std::remove(path.c_str());
}

TEST_F(StageTest, SnapshotFailuresSayWhy) {
    std::string error;
    EXPECT_FALSE(hosts::writeStagePng(stage, "/nonexistent-dir/x.png", 1, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
    // Otherwise the message of the first failure would satisfy the check after the second.
    error.clear();
    // A scale of 0 would leave an image without pixels; it has to be refused with a message.
    EXPECT_FALSE(hosts::writeStagePng(stage, "x.png", 0, &error));
    EXPECT_FALSE(error.empty());
}

// Every pixel of two canvases of the same size, compared.
::testing::AssertionResult samePixels(const hosts::CairoCanvas& a, const hosts::CairoCanvas& b, int tolerance) {
    // Stops at the first mismatch and adds its position to the message from near(). Only the size
    // of a is looked at, so b must not be smaller.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            auto r = near(a.pixel(x, y), b.pixel(x, y), tolerance);
            if (!r) return r << " at " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

class CachedStageTest : public StageTest {
protected:
    hosts::CairoCanvas cached{200, 100};
    hosts::CairoCanvas direct{200, 100};
    CachedStageTest() {
        layer->setCacheAsBitmap(true);
        // The layer asks for caching in both drawings; this makes the second canvas ignore it and
        // draw the squares themselves.
        direct.setRasterCaching(false);
    }
    void drawBoth() {
        hosts::renderStage(stage, cached);
        hosts::renderStage(stage, direct);
    }
};

TEST_F(CachedStageTest, CachedLayerLooksLikeTheDirectDrawing) {
    layer->setRotation(0);
    drawBoth();
    EXPECT_EQ(cached.cacheStats().renders, 1u);
    // Shows that the reference really was drawn directly; otherwise the comparison would set one
    // raster against another.
    EXPECT_EQ(direct.cacheStats().renders, 0u);
    EXPECT_TRUE(samePixels(cached, direct, 0));
}

TEST_F(CachedStageTest, RasterIsReusedUntilTheSubtreeChanges) {
    drawBoth();
    drawBoth();
    EXPECT_EQ(cached.cacheStats().renders, 1u);
    EXPECT_EQ(cached.cacheStats().hits, 1u);
    // Nothing on the layer itself changes, so the change of a child has to reach the raster kept
    // for its parent.
    blue->setY(30);  // a change inside the cached subtree
    drawBoth();
    EXPECT_EQ(cached.cacheStats().renders, 2u);
    EXPECT_TRUE(samePixels(cached, direct, 0));
}

TEST_F(CachedStageTest, MovingTheCachedLayerReusesItsRaster) {
    drawBoth();
    // A move by whole pixels copies the raster unchanged, hence the tolerance of 0 below.
    layer->setPosition(60, 40);
    drawBoth();
    EXPECT_EQ(cached.cacheStats().renders, 1u);
    EXPECT_TRUE(samePixels(cached, direct, 0));
    layer->setPosition(60.5, 40.25);  // off the pixel grid: resampled, close to the direct drawing
    drawBoth();
    // An object with cacheAsBitmap keeps its raster even off the grid, whereas a shape cached for
    // its many paths is rendered again there.
    EXPECT_EQ(cached.cacheStats().renders, 1u);
    // Red now covers 60.5..80.5 x 40.25..60.25. Both samples are well away from its edges, which
    // resampling softens.
    EXPECT_TRUE(near(cached.pixel(70, 50), kRed, 0));
    EXPECT_TRUE(near(cached.pixel(70, 30), kWhite, 0));
}

TEST_F(CachedStageTest, ScalingOrTurningTheLayerRendersItAgain) {
    drawBoth();
    // Scale and rotation are part of what the raster holds, so each new value costs one more
    // render, while a move does not.
    layer->setScale(1.5);
    drawBoth();
    EXPECT_EQ(cached.cacheStats().renders, 2u);
    EXPECT_TRUE(samePixels(cached, direct, 0));
    layer->setRotation(30);
    drawBoth();
    EXPECT_EQ(cached.cacheStats().renders, 3u);
    // Turned edges are antialiased, and a raster may differ there by a level or two.
    EXPECT_TRUE(samePixels(cached, direct, 2));
}

TEST_F(CachedStageTest, AlphaAndGlowOfTheCachedObjectStillApply) {
    layer->setAlpha(0.5);
    rt::GlowFilter glow;
    glow.color = 0x00FF00;
    layer->setGlow(glow);
    drawBoth();
    EXPECT_EQ(cached.cacheStats().renders, 1u);
    EXPECT_TRUE(samePixels(cached, direct, 1));
    // The opaque red hides the green glow under it before the layer is faded, so half red over
    // white is left with no green cast.
    EXPECT_TRUE(near(cached.pixel(20, 20), 0xFFFF8080, 2));
}

TEST_F(CachedStageTest, RastersOfObjectsNoLongerDrawnAreDropped) {
    drawBoth();
    EXPECT_EQ(cached.cacheStats().rasters, 1u);
    layer->setVisible(false);
    // Rasters age by drawings that do not use them. The test asks only that 100 are enough, not
    // for the exact number.
    for (int i = 0; i < 100; ++i) hosts::renderStage(stage, cached);
    EXPECT_EQ(cached.cacheStats().rasters, 0u);
}

}  // namespace
}  // namespace cairo_test
