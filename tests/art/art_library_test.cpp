// The generated art library: it holds exactly what importing assets/art
// gives (so the build's import is current and the tables load losslessly,
// but for points, which are kept to 1/16 unit),
// and every symbol in it can be created at every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "art/symbols/symbols.h"
#include "importer.h"
#include "runtime/clip.h"

namespace {

// The tables keep points at 1/16 unit: a loaded point is the imported one rounded to that.
constexpr double kPointTolerance = 0.5 / 16 + 1e-9;

// A directory is walked in no fixed order; sorting gives the importer the same list on every
// machine.
std::vector<std::string> assetSvgs() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ART_ASSETS_DIR))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Filled on first use and then shared by the tests, which only read it.
const rt::SymbolLibrary& generated() {
    static const rt::SymbolLibrary lib = [] {
        rt::SymbolLibrary l;
        art::defineSymbols(l);
        return l;
    }();
    return lib;
}

// A failed ASSERT leaves only this function, so the calling test goes on with its next check.
void expectSamePaint(const rt::Paint& a, const rt::Paint& b, const std::string& where) {
    ASSERT_EQ(a.gradientPaint, b.gradientPaint) << where;
    // A plain paint is compared by colour alone, and the gradients are followed only when both
    // paints have the flag set.
    if (!a.gradientPaint) {
        EXPECT_EQ(a.color, b.color) << where;
        return;
    }
    const rt::Gradient &ga = *a.gradient, &gb = *b.gradient;
    EXPECT_EQ(ga.kind, gb.kind) << where;
    // The tolerance grows with the size of the value: 0.0001 up to 1, and 0.05 for a value of 500.
    // The first entry spells out std::pair, which gives the braces after it their type.
    for (auto [u, v] : {std::pair{ga.x1, gb.x1},
                        {ga.y1, gb.y1},
                        {ga.x2, gb.x2},
                        {ga.y2, gb.y2},
                        {ga.r, gb.r},
                        {ga.transform.a, gb.transform.a},
                        {ga.transform.b, gb.transform.b},
                        {ga.transform.c, gb.transform.c},
                        {ga.transform.d, gb.transform.d},
                        {ga.transform.tx, gb.transform.tx},
                        {ga.transform.ty, gb.transform.ty}})
        EXPECT_NEAR(u, v, 1e-4 * std::max(1.0, std::fabs(u))) << where;
    // Must stop here on a difference, because the loop indexes both lists by the length of one.
    ASSERT_EQ(ga.stops.size(), gb.stops.size()) << where;
    for (size_t i = 0; i < ga.stops.size(); ++i) {
        EXPECT_NEAR(ga.stops[i].offset, gb.stops[i].offset, 1e-6) << where;
        EXPECT_EQ(ga.stops[i].color, gb.stops[i].color) << where;
    }
}

TEST(ArtLibrary, HoldsExactlyWhatTheSvgFilesDeclare) {
    // The files are imported again while the test runs, so the tables are held against the SVGs as
    // they are now.
    svg::ImportResult fresh = svg::importFiles(assetSvgs());
    std::vector<std::string> names;
    for (const auto& s : fresh.symbols) names.push_back(s.name);
    // Equal lists also mean that each name looked up below is in the library, so the result of
    // find can be followed without a null check.
    ASSERT_EQ(generated().names(), names)
        << "the generated tables are not a fresh import of assets/art: did an SVG change after the build?";

    for (const rt::SymbolDef& want : fresh.symbols) {
        const rt::SymbolDef& got = *generated().find(want.name);
        const std::string& n = want.name;
        // Kinds have to agree before anything else, since further down the kind of `want` decides
        // whether the shapes of both are read.
        ASSERT_EQ(got.kind, want.kind) << n;
        EXPECT_EQ(got.frameCount, want.frameCount) << n;
        EXPECT_EQ(got.labels, want.labels) << n;
        ASSERT_EQ(got.placements.size(), want.placements.size()) << n;
        for (size_t i = 0; i < want.placements.size(); ++i) {
            const rt::Placement &a = got.placements[i], &b = want.placements[i];
            EXPECT_EQ(a.instanceName, b.instanceName) << n;
            EXPECT_EQ(a.symbol, b.symbol) << n;
            EXPECT_EQ(a.from, b.from) << n;
            EXPECT_EQ(a.to, b.to) << n;
            ASSERT_EQ(a.keys.size(), b.keys.size()) << n;
            for (size_t k = 0; k < a.keys.size(); ++k) {
                const rt::Keyframe &x = a.keys[k], &y = b.keys[k];
                EXPECT_EQ(x.frame, y.frame) << n;
                // Keyframe numbers are compared without a tolerance: unlike points, they have to
                // come through the tables unchanged.
                EXPECT_EQ(x.x, y.x) << n;
                EXPECT_EQ(x.y, y.y) << n;
                EXPECT_EQ(x.scaleX, y.scaleX) << n;
                EXPECT_EQ(x.scaleY, y.scaleY) << n;
                EXPECT_EQ(x.rotation, y.rotation) << n;
                EXPECT_EQ(x.alpha, y.alpha) << n;
                EXPECT_EQ(x.visible, y.visible) << n;
                EXPECT_EQ(x.ease, y.ease) << n;
                EXPECT_EQ(x.tweened, y.tweened) << n;
            }
        }
        // Only shapes have layers to compare; for a clip the placements above are the whole
        // content.
        if (want.kind != rt::SymbolKind::Shape) continue;
        ASSERT_EQ(got.shape->layers.size(), want.shape->layers.size()) << n;
        for (size_t i = 0; i < want.shape->layers.size(); ++i) {
            const rt::ShapeLayer &a = got.shape->layers[i], &b = want.shape->layers[i];
            std::string where = n + " layer " + std::to_string(i);
            // The verbs say how the points are used, so both must match for two outlines to be the
            // same.
            EXPECT_EQ(a.path.verbs, b.path.verbs) << where;
            ASSERT_EQ(a.path.points.size(), b.path.points.size()) << where;
            for (size_t p = 0; p < a.path.points.size(); ++p) {
                // A coordinate of 10.03 is 160.48 sixteenths, kept as 160, which loads as 10.0. It
                // is off by 0.03, just inside the half step of 0.03125.
                EXPECT_NEAR(a.path.points[p].x, b.path.points[p].x, kPointTolerance) << where;
                EXPECT_NEAR(a.path.points[p].y, b.path.points[p].y, kPointTolerance) << where;
            }
            EXPECT_EQ(a.filled, b.filled) << where;
            EXPECT_EQ(a.stroked, b.stroked) << where;
            EXPECT_EQ(a.fillRule, b.fillRule) << where;
            // A paint that is switched off is not compared.
            if (a.filled) expectSamePaint(a.fill, b.fill, where + " fill");
            if (a.stroked) expectSamePaint(a.stroke, b.stroke, where + " stroke");
            EXPECT_NEAR(a.strokeStyle.width, b.strokeStyle.width, 1e-5) << where;
            EXPECT_EQ(a.strokeStyle.join, b.strokeStyle.join) << where;
            EXPECT_EQ(a.strokeStyle.cap, b.strokeStyle.cap) << where;
            EXPECT_EQ(a.opacity, b.opacity) << where;
        }
    }
}

// Goes through the library itself, without the SVG files: each placement must name a symbol that
// exists, and each clip is created and sent through its timeline.
TEST(ArtLibrary, EveryClipCanBeCreatedAndVisitsEveryFrame) {
    const rt::SymbolLibrary& lib = generated();
    for (const std::string& name : lib.names()) {
        const rt::SymbolDef* def = lib.find(name);
        // Checked for each symbol before the clip is created, so a broken reference is reported
        // under the name of the symbol that holds it.
        for (const rt::Placement& p : def->placements)
            EXPECT_TRUE(lib.has(p.symbol)) << name << " places the unknown symbol " << p.symbol;
        if (def->kind != rt::SymbolKind::Clip) continue;
        auto clip = lib.createClip(name);
        // Frames count from 1, and the last one is frameCount itself.
        for (int f = 1; f <= def->frameCount; ++f) {
            clip->gotoAndStop(f);
            EXPECT_EQ(clip->currentFrame(), f) << name;
        }
        // The clip now stands on its last frame, so that is where a clip with placements must have
        // some extent, measured in its own coordinates. A clip without placements may be empty.
        EXPECT_FALSE(clip->bounds(clip.get()).isEmpty() && !def->placements.empty()) << name << " draws nothing";
    }
}

}  // namespace
