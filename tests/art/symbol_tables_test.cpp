// The compact art tables: a small hand-made table read by the loader (the
// point coding, a repeated path, packed stroke styles, the column order of
// gradients and keys, the counts that stand for row offsets), and the
// importer's writer refusing art that does not fit them.
#include <gtest/gtest.h>

#include "art/symbols/symbol_tables.h"
#include "cpp_writer.h"
#include "import_fixture.h"

namespace {

using namespace art::tables;

// Two shapes of one layer each, the second repeating the first's path moved
// by (10, 10); one clip placing the second shape with two keys.
// Points, in 1/16 units: (16, -32) (24, 1) (-31976, 1), then the repeat's
// start (176, 128). Steps: (16, -32) (8, 33) (-32000, 0) (32152, 127),
// zigzag-coded: x 32 16 63999 64304, y 63 66 0 254.
const std::uint8_t kBytes[] = {32, 16, 255, 48, 63, 66, 0, 254, 0, 0, 249, 251, 0, 0, 0, 0};
// Only the first path has verbs here: move, line, line, close. Its three points and the repeat's
// single start make up the four points of the table.
const std::uint8_t kVerbs[] = {0, 1, 1, 4};
const float kStopOffsets[] = {0, 0.25f};
const std::uint32_t kStopColors[] = {0xFF102030u, 0x80405060u};
const std::uint8_t kGradientKinds[] = {1};
const std::uint8_t kGradientStops[] = {2};
// One gradient's numbers in the order x1, y1, x2, y2, r, then the transform's a, b, c, d, tx, ty.
const float kGradientNumbers[] = {1, 2, 3, 4, 5, 0.5f, 0, 0, 2, 7, 8};
// The second layer has no verbs of its own; its nonzero entry in kRepeats makes it take the first
// layer's path.
const std::uint16_t kVerbCounts[] = {4, 0};
const std::uint16_t kRepeats[] = {0, 1};
const std::uint8_t kFlags[] = {kFilled | kEvenOdd, kStroked | kStrokeGradient};
// Two values share a byte: the join in the low four bits and the cap above them. The second
// layer's 1 | 2 << 4 is 33, join 1 (round) and cap 2 (square).
const std::uint8_t kStyles[] = {0, 1 | 2 << 4};
const std::uint32_t kFills[] = {0xFFAABBCCu, 0};
// The second layer's plain colour stays 0, since kStrokeGradient in its flags sends the stroke to
// the gradient table.
const std::uint32_t kStrokes[] = {0, 0};
const float kWidths[] = {1, 2.5f};
const float kMiters[] = {4, 3};
const float kOpacities[] = {1, 0.5f};
const std::uint16_t kKeyFrames[] = {1, 5};
const std::uint8_t kKeyEases[] = {0, 2};
const std::uint8_t kKeyFlags[] = {kVisible | kTweened, 0};
// x, y, scaleX, scaleY, rotation, alpha; each for both keys.
const double kKeyNumbers[] = {0.1, 250, 136, -3, 1, 2, 1, 0.5, 0, 45, 1, 0.25};
const char* const kPlacementNames[] = {"inner"};
const char* const kPlacementSymbols[] = {"s1"};
const std::uint16_t kFrom[] = {1};
const std::uint16_t kTo[] = {5};
const std::uint16_t kKeyCounts[] = {2};
const char* const kLabelNames[] = {"open", "shut"};
const std::uint16_t kLabelFrames[] = {1, 4};
const char* const kSymbolNames[] = {"s0", "s1", "clip"};
const std::uint8_t kSymbolKinds[] = {1, 1, 0};
const std::uint16_t kFrameCounts[] = {1, 1, 5};
// Each symbol owns one row: a layer for the two shapes (kind 1), a placement for the clip (kind
// 0). Rows are handed out in symbol order, so these counts must add up to the rows of the layer
// and placement tables together.
const std::uint16_t kCounts[] = {1, 1, 1};
const std::uint16_t kLabelCounts[] = {0, 0, 2};

// Each call gives a fresh library, so what one test has already built cannot change the build
// order another test relies on. The arrays have static storage and are still there when a lookup
// builds a symbol after load has returned.
rt::SymbolLibrary loaded() {
    rt::SymbolLibrary lib;
    load(lib, {
                  .points = {.bytes = kBytes, .count = 4},
                  .verbs = kVerbs,
                  .stops = {.offsets = kStopOffsets, .colors = kStopColors},
                  .gradients = {.kinds = kGradientKinds, .stopCounts = kGradientStops,
                                .numbers = kGradientNumbers, .count = 1},
                  .layers = {.verbCounts = kVerbCounts, .repeats = kRepeats, .flags = kFlags,
                             .strokeStyles = kStyles, .fills = kFills, .strokes = kStrokes, .strokeWidths = kWidths,
                             .miterLimits = kMiters, .opacities = kOpacities},
                  .keys = {.frames = kKeyFrames, .eases = kKeyEases, .flags = kKeyFlags, .numbers = kKeyNumbers,
                           .count = 2},
                  .placements = {.instanceNames = kPlacementNames, .symbols = kPlacementSymbols, .from = kFrom,
                                 .to = kTo, .keyCounts = kKeyCounts},
                  .labels = {.names = kLabelNames, .frames = kLabelFrames},
                  .symbols = {.names = kSymbolNames, .kinds = kSymbolKinds, .frameCounts = kFrameCounts,
                              .counts = kCounts, .labelCounts = kLabelCounts, .count = 3},
              });
    return lib;
}

void expectPoints(const rt::Path& path, const std::vector<rt::Point>& want, const char* which) {
    // A size mismatch leaves only this function, before the loop could index past the end; the
    // calling test goes on.
    ASSERT_EQ(path.points.size(), want.size()) << which;
    for (size_t i = 0; i < want.size(); ++i) {
        // Exact comparison is fine here: coordinates are multiples of 1/16, which binary floating
        // point holds without rounding.
        EXPECT_EQ(path.points[i].x, want[i].x) << which << " point " << i;
        EXPECT_EQ(path.points[i].y, want[i].y) << which << " point " << i;
    }
}

TEST(SymbolTables, PointsComeBackFromTheirStepsAndARepeatedPathIsMoved) {
    rt::SymbolLibrary lib = loaded();
    const rt::ShapeLayer& own = lib.find("s0")->shape->layers.at(0);
    const rt::ShapeLayer& again = lib.find("s1")->shape->layers.at(0);
    std::vector<rt::PathVerb> verbs = {rt::PathVerb::Move, rt::PathVerb::Line, rt::PathVerb::Line,
                                       rt::PathVerb::Close};
    EXPECT_EQ(own.path.verbs, verbs);
    // The repeat has the full verb list although its own verb count is 0.
    EXPECT_EQ(again.path.verbs, verbs);
    // Steps add up from point to point and are then divided by 16: x 16 + 8 = 24 gives 1.5, and 24
    // - 32000 = -31976 gives -1998.5.
    expectPoints(own.path, {{1, -2}, {1.5, 0.0625}, {-1998.5, 0.0625}}, "own");
    // The repeat stores only its start, as a step from the last point before it: x -31976 + 32152
    // = 176, which is 11. That is 10 more than the first path's start, so every other point moves
    // by 10 too.
    expectPoints(again.path, {{11, 8}, {11.5, 10.0625}, {-1988.5, 10.0625}}, "repeat");
}

// Symbols are built when first looked up: a later one alone, before those it
// follows in the tables (here a repeat before the path it repeats), comes out
// the same.
TEST(SymbolTables, ASymbolBuiltBeforeThoseItFollowsIsTheSame) {
    rt::SymbolLibrary lib = loaded();
    // With 0 the call builds nothing and returns how many symbols still wait: 3 after loading, and
    // 2 below once s1 has been looked up.
    EXPECT_EQ(lib.buildPending(0), 3u) << "nothing built by loading";
    const rt::ShapeLayer& again = lib.find("s1")->shape->layers.at(0);
    // The start of s1 is a step from the last point of s0, so the right numbers come out only if
    // the steps before it are added up even though s0 is not built yet.
    expectPoints(again.path, {{11, 8}, {11.5, 10.0625}, {-1988.5, 10.0625}}, "repeat first");
    EXPECT_EQ(lib.buildPending(0), 2u) << "the repeat did not define the path it repeats";
    // Building s0 now must start from the table's first point again, not from where s1 ended.
    expectPoints(lib.find("s0")->shape->layers.at(0).path, {{1, -2}, {1.5, 0.0625}, {-1998.5, 0.0625}}, "own after");
}

TEST(SymbolTables, LayerPaintsAndStrokeStylesComeFromTheirColumns) {
    rt::SymbolLibrary lib = loaded();
    const rt::ShapeLayer& filled = lib.find("s0")->shape->layers.at(0);
    EXPECT_TRUE(filled.filled);
    EXPECT_FALSE(filled.stroked);
    EXPECT_EQ(filled.fillRule, rt::FillRule::EvenOdd);
    EXPECT_FALSE(filled.fill.gradientPaint);
    EXPECT_EQ(filled.fill.color, 0xFFAABBCCu);

    const rt::ShapeLayer& stroked = lib.find("s1")->shape->layers.at(0);
    EXPECT_FALSE(stroked.filled);
    // Fatal on purpose, because the gradient pointer is dereferenced further down.
    ASSERT_TRUE(stroked.stroked && stroked.stroke.gradientPaint && stroked.stroke.gradient);
    EXPECT_EQ(stroked.strokeStyle.join, rt::LineJoin::Round);
    EXPECT_EQ(stroked.strokeStyle.cap, rt::LineCap::Square);
    EXPECT_EQ(stroked.strokeStyle.width, 2.5);
    EXPECT_EQ(stroked.strokeStyle.miterLimit, 3);
    EXPECT_EQ(stroked.opacity, 0.5);

    const rt::Gradient& g = *stroked.stroke.gradient;
    EXPECT_EQ(g.kind, rt::GradientKind::Radial);
    // A shifted or swapped column shows at once, since the five geometry numbers all differ.
    EXPECT_EQ((std::vector<double>{g.x1, g.y1, g.x2, g.y2, g.r}), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ((std::vector<double>{g.transform.a, g.transform.b, g.transform.c, g.transform.d, g.transform.tx,
                                   g.transform.ty}),
              (std::vector<double>{0.5, 0, 0, 2, 7, 8}));
    ASSERT_EQ(g.stops.size(), 2u);
    EXPECT_EQ(g.stops[1].offset, 0.25);
    EXPECT_EQ(g.stops[1].color, 0x80405060u);
}

TEST(SymbolTables, KeysAreReadColumnByColumnAndLabelsFollowTheirCounts) {
    rt::SymbolLibrary lib = loaded();
    const rt::SymbolDef& clip = *lib.find("clip");
    EXPECT_EQ(clip.frameCount, 5);
    // The labels have no symbol index; the counts 0, 0, 2 alone give both rows to the third
    // symbol.
    EXPECT_EQ(clip.labels, (std::vector<std::pair<std::string, int>>{{"open", 1}, {"shut", 4}}));
    ASSERT_EQ(clip.placements.size(), 1u);
    const rt::Placement& p = clip.placements[0];
    EXPECT_EQ(p.instanceName, "inner");
    EXPECT_EQ(p.symbol, "s1");
    EXPECT_EQ(p.from, 1);
    EXPECT_EQ(p.to, 5);
    // Must hold before both keys are taken by reference below.
    ASSERT_EQ(p.keys.size(), 2u);
    const rt::Keyframe &a = p.keys[0], &b = p.keys[1];
    // The numbers lie as x of both keys, then y of both keys, and so on, so key 0 takes entries 0,
    // 2, 4, 6, 8 and 10, and key 1 the odd ones. The 0.1 matches exactly because this column is
    // double; passing through float would change it.
    EXPECT_EQ((std::vector<double>{a.x, a.y, a.scaleX, a.scaleY, a.rotation, a.alpha}),
              (std::vector<double>{0.1, 136, 1, 1, 0, 1}));
    EXPECT_EQ((std::vector<double>{b.x, b.y, b.scaleX, b.scaleY, b.rotation, b.alpha}),
              (std::vector<double>{250, -3, 2, 0.5, 45, 0.25}));
    EXPECT_EQ(a.frame, 1);
    EXPECT_EQ(b.frame, 5);
    EXPECT_TRUE(a.visible && a.tweened);
    EXPECT_FALSE(b.visible || b.tweened);
    EXPECT_EQ(b.ease, rt::Ease(2));
}

TEST(SymbolTablesWriter, APathDrawnAgainElsewhereIsWrittenOnceAndRepeated) {
    // The second path is the first moved by (20, 10), with another fill, so the path can be shared
    // while the paints stay apart.
    svg::ImportResult r = artfix::import(R"(<path d="M 1 1 L 5 1 L 5 3 Z" fill="#102030"/>
<path d="M 21 11 L 25 11 L 25 13 Z" fill="#405060"/>)");
    std::string code = svg::writeCpp(r, "t::define", "test");
    // The closing brace is part of the searched text: a second copy of the path would add four
    // more verbs and the match would fail.
    EXPECT_NE(code.find("kVerbs[] = {\n    0, 1, 1, 4,\n};"), std::string::npos) << code;
    EXPECT_NE(code.find("kLayerRepeats[] = {\n    0, 1,\n};"), std::string::npos) << code;
}

TEST(SymbolTablesWriter, ArtBeyondTheTablesRangeFailsTheImport) {
    struct Case {
        const char* name;
        const char* body;
        const char* message;
    };
    // A step is a signed 16-bit count of 1/16 units, so it ends just short of 2048 units: 2100 *
    // 16 = 33600 is over 32767. In the second case the points are 1 unit apart, and it is their
    // position that is refused.
    const Case cases[] = {
        {.name = "two points over 2048 units apart",
         .body = R"(<path d="M 0 0 L 2100 0" stroke="#000"/>)",
         .message = "too far apart"},
        {.name = "a point far out",
         .body = R"(<path d="M 2000000 0 L 2000001 0" stroke="#000"/>)",
         .message = "too far out"},
    };
    for (const Case& c : cases) {
        // The import stays outside the try block, so an exception from it fails the test instead
        // of passing for a refusal by the writer.
        svg::ImportResult r = artfix::import(c.body);
        try {
            svg::writeCpp(r, "t::define", "test");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << ": written";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
