/*
 * Records drawing calls through web::DrawList and checks the stream of 32-bit words that comes
 * out. A test passes its drawing to frame(), which brackets it with beginFrame and finishFrame,
 * then parse() cuts the words into commands that ops() and first() search. One canvas serves all
 * frames of a test, so text widths, glow keys and cached rasters carry over from frame to frame,
 * and several tests depend on that. The expected argument positions are written out as plain
 * indices, so a change of stream layout has to be made in parse() and in those tests together.
 */
#include "hosts/web/draw_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using web::Op;

// Copies the bits, since numeric conversion of the word would give a different value and a pointer
// cast would break aliasing rules.
float f(std::uint32_t w) {
    float v;
    std::memcpy(&v, &w, 4);
    return v;
}

// Splits a frame's stream into its commands, the way the page reads it; fails
// the test on any command whose size it cannot account for.
struct Command {
    Op op;
    std::size_t at;  // index of the op word
    std::vector<std::uint32_t> args;
};

// The stop count is at offset 12 of the gradient block and two words follow per stop, so three
// stops make 13 + 6 = 19 words.
std::size_t gradientWords(const std::vector<std::uint32_t>& w, std::size_t i) { return 13 + 2 * w[i + 12]; }
// One word holds the byte length, then the bytes are padded up to whole words: 5 bytes take 1 + 2
// = 3 words.
std::size_t stringWords(const std::vector<std::uint32_t>& w, std::size_t i) { return 1 + (w[i] + 3) / 4; }

// Walks the stream by working out the argument count n of the command at i, then jumping to a + n.
// Layer and cache contents are not skipped: their commands appear in the result between the begin
// and end ones. On a failure the commands read so far are returned, because the position of the
// next one is unknown.
std::vector<Command> parse(const std::vector<std::uint32_t>& w) {
    std::vector<Command> out;
    std::size_t i = 0;
    while (i < w.size()) {
        Command c{Op(w[i]), i, {}};
        std::size_t a = i + 1, n = 0;
        switch (c.op) {
            case Op::End: case Op::Save: case Op::Restore: case Op::BeginPath: case Op::ClosePath:
            case Op::EndLayer: case Op::CacheEnd: n = 0; break;
            case Op::Alpha: case Op::Clip: n = 1; break;
            case Op::MoveTo: case Op::LineTo: case Op::FillSolid: case Op::CacheDrop: n = 2; break;
            case Op::QuadTo: case Op::CacheDraw: n = 4; break;
            case Op::StrokeSolid: case Op::Image: n = 5; break;
            case Op::Transform: case Op::CubicTo: n = 6; break;
            // One word precedes the gradient block here, which puts the stop count at args[13].
            case Op::FillGradient: n = 1 + gradientWords(w, a + 1); break;
            // The stroke has four words of its own before the gradient block, among them width and
            // join.
            case Op::StrokeGradient: n = 4 + gradientWords(w, a + 4); break;
            case Op::Text: {
                // The second string starts where the padded first one ends, so its position can be
                // found only after the first length is read.
                std::size_t s1 = a + 4, s2 = s1 + stringWords(w, s1);
                n = 4 + stringWords(w, s1) + stringWords(w, s2);
                break;
            }
            case Op::BeginLayer: n = web::kLayerHeaderWords; break;
            case Op::CacheBegin: n = web::kCacheHeaderWords; break;
            default: ADD_FAILURE() << "unknown op " << w[i] << " at " << i; return out;
        }
        // Tested before the copy below, which would otherwise take arguments from beyond the end
        // of the vector.
        if (a + n > w.size()) {
            ADD_FAILURE() << "command at " << i << " runs past the end";
            return out;
        }
        // The op word is left out, so args[0] is the word right after it.
        c.args.assign(w.begin() + a, w.begin() + a + n);
        out.push_back(c);
        i = a + n;
    }
    return out;
}

std::vector<Op> ops(const std::vector<Command>& cs) {
    std::vector<Op> v;
    for (const auto& c : cs) v.push_back(c.op);
    return v;
}

// nth counts matches from 0 and drops only when the op is equal, as && skips the decrement
// otherwise. The pointer leads into cs and is good for as long as that vector is.
const Command* first(const std::vector<Command>& cs, Op op, int nth = 0) {
    for (const auto& c : cs)
        if (c.op == op && nth-- == 0) return &c;
    return nullptr;
}

rt::Path square(double size) { return rt::Path().rect(0, 0, size, size); }

class DrawListTest : public ::testing::Test {
protected:
    // Counts the calls per "font|text" key. Declared ahead of canvas, so it is built before the
    // callback that writes to it and destroyed after.
    std::map<std::string, int> measured;
    web::DrawList canvas{[this](const std::string& font, const std::string& text) {
        ++measured[font + "|" + text];
        return double(text.size()) * 10;
    }};

    // The arguments are copied out of the canvas's words, so commands from one frame can still be
    // examined after the next is drawn.
    std::vector<Command> frame(const std::function<void()>& draw) {
        canvas.beginFrame();
        draw();
        canvas.finishFrame();
        return parse(canvas.words());
    }

    // The key and device bounds of the one glowing square drawn at (x, y).
    struct Layer {
        std::uint64_t key;
        float x, y, w, h;
    };
    // Draws a 10-unit square at scale 2, covering 20 device units, and a smaller one spanning x +
    // 4 to x + 14. The second lies inside the first, so the layer bounds are those of the first
    // alone, while the key has to cover both.
    Layer glowingSquare(double x, double y, rt::Argb color, double blur = 6) {
        rt::GlowFilter glow;
        glow.blurX = glow.blurY = blur;
        auto cs = frame([&] {
            canvas.save();
            canvas.beginLayer(1, &glow);
            canvas.setTransform(rt::Matrix::translation(x, y) * rt::Matrix::scaling(2, 2));
            canvas.fillPath(square(10), rt::Paint::solid(color), rt::FillRule::NonZero);
            canvas.setTransform(rt::Matrix::translation(x + 4, y) * rt::Matrix::scaling(2, 2));
            canvas.fillPath(square(5), rt::Paint::solid(color), rt::FillRule::NonZero);
            canvas.endLayer();
            canvas.restore();
        });
        const Command* l = first(cs, Op::BeginLayer);
        EXPECT_NE(l, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a missing layer
        // is reported above and an all-zero Layer returned.
        if (!l) return {};
        const auto& a = l->args;
        EXPECT_EQ(a[17], first(cs, Op::EndLayer)->at + 1) << "the end word points past EndLayer";
        // The 64-bit key travels as two words, low half first.
        return {a[8] | (std::uint64_t(a[9]) << 32), f(a[13]), f(a[14]), f(a[15]), f(a[16])};
    }
};

TEST_F(DrawListTest, FillsRecordThePathThenThePaint) {
    auto cs = frame([&] {
        canvas.setTransform(rt::Matrix::scaling(2, 2));
        canvas.fillPath(rt::Path().moveTo(1, 2).quadTo(3, 4, 5, 6).close(), rt::Paint::solid(0xFF112233),
                        rt::FillRule::EvenOdd);
    });
    EXPECT_EQ(ops(cs), (std::vector<Op>{Op::Transform, Op::BeginPath, Op::MoveTo, Op::QuadTo, Op::ClosePath,
                                        Op::FillSolid, Op::End}));
    // The y of 2 is still the local one: the scale is in the Transform command and is not
    // multiplied into the points.
    EXPECT_EQ(f(cs[2].args[1]), 2.0f);
    EXPECT_EQ(cs[5].args[0], std::uint32_t(rt::FillRule::EvenOdd));
    EXPECT_EQ(cs[5].args[1], 0xFF112233u);
}

TEST_F(DrawListTest, APathShortOfPointsStopsAtTheLastWholeSegment) {
    rt::Path p = rt::Path().moveTo(0, 0).lineTo(1, 1);
    // The verb list now promises more points than the path holds. Recording must stop before the
    // cubic yet still emit the paint for what came earlier.
    p.verbs.push_back(rt::PathVerb::Cubic);  // no points for it
    auto cs = frame([&] { canvas.fillPath(p, rt::Paint::solid(0xFF000000), rt::FillRule::NonZero); });
    EXPECT_EQ(ops(cs), (std::vector<Op>{Op::BeginPath, Op::MoveTo, Op::LineTo, Op::FillSolid, Op::End}));
}

TEST_F(DrawListTest, GradientsCarryTheirGeometryMatrixAndStops) {
    auto g = std::make_shared<rt::Gradient>();
    g->kind = rt::GradientKind::Radial;
    g->x1 = 5;
    g->r = 9;
    g->transform = rt::Matrix::scaling(3, 1);
    g->stops = {{0, 0xFF000000}, {0.5, 0xFF808080}, {1, 0xFFFFFFFF}};
    rt::StrokeStyle style;
    style.width = 4;
    style.join = rt::LineJoin::Round;
    auto cs = frame([&] {
        canvas.fillPath(square(10), rt::Paint::linear(g), rt::FillRule::NonZero);
        canvas.strokePath(square(10), rt::Paint::linear(g), style);
    });
    const Command* fill = first(cs, Op::FillGradient);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->args[1], std::uint32_t(rt::GradientKind::Radial));
    EXPECT_EQ(f(fill->args[2]), 5.0f);
    EXPECT_EQ(f(fill->args[6]), 9.0f);
    EXPECT_EQ(f(fill->args[7]), 3.0f);  // matrix a
    EXPECT_EQ(fill->args[13], 3u);
    // Stops begin at args[14] as offset and colour pairs, so the second colour is at 14 + 2 + 1 =
    // 17.
    EXPECT_EQ(fill->args[17], 0xFF808080u);
    const Command* stroke = first(cs, Op::StrokeGradient);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(f(stroke->args[0]), 4.0f);
    EXPECT_EQ(stroke->args[1], std::uint32_t(rt::LineJoin::Round));
}

// The key must depend on colour and blur but not on position. The second position has fractions,
// so a key that took in the subpixel offset would fail too.
TEST_F(DrawListTest, AGlowKeepsItsKeyWhileItsContentMoves) {
    Layer a = glowingSquare(100, 50, 0xFFFF0000);
    Layer moved = glowingSquare(317.25, 20.5, 0xFFFF0000);
    Layer recoloured = glowingSquare(100, 50, 0xFF00FF00);
    Layer wider = glowingSquare(100, 50, 0xFFFF0000, 12);
    EXPECT_EQ(a.key, moved.key);
    EXPECT_NE(a.key, recoloured.key);
    EXPECT_NE(a.key, wider.key);
    // Device bounds of both squares: (100,50)-(120,70).
    EXPECT_FLOAT_EQ(a.x, 100);
    EXPECT_FLOAT_EQ(a.y, 50);
    EXPECT_FLOAT_EQ(a.w, 20);
    EXPECT_FLOAT_EQ(a.h, 20);
    EXPECT_FLOAT_EQ(moved.x, 317.25);
}

TEST_F(DrawListTest, AnOpenFrameIsClosedAndLayersKeepTheirOuterState) {
    auto cs = frame([&] {
        canvas.save();
        canvas.beginLayer(0.5, nullptr);
        canvas.restore();  // would pop the state outside the layer: ignored
        canvas.save();
        canvas.beginLayer(1, nullptr);
        canvas.fillPath(square(1), rt::Paint::solid(0xFF000000), rt::FillRule::NonZero);
        // Neither layer nor either save is closed.
    });
    int saves = 0, restores = 0, begins = 0, ends = 0;
    for (const auto& c : cs) {
        saves += c.op == Op::Save;
        restores += c.op == Op::Restore;
        begins += c.op == Op::BeginLayer;
        ends += c.op == Op::EndLayer;
    }
    // Equal totals show that finishFrame supplied the missing ends and that the ignored restore
    // left no stray command.
    EXPECT_EQ(saves, restores);
    EXPECT_EQ(begins, ends);
    EXPECT_EQ(cs.back().op, Op::End);
    // The inner layer is nested inside the outer one.
    const Command* outer = first(cs, Op::BeginLayer, 0);
    const Command* inner = first(cs, Op::BeginLayer, 1);
    // args[17] is the word index just past a layer's end, so a larger value means the outer layer
    // closes after the inner one.
    EXPECT_GT(outer->args[17], inner->args[17]);
}

TEST_F(DrawListTest, TextWidthsAreMeasuredOncePerTextAndFont) {
    rt::TextStyle plain, bold;
    bold.bold = true;
    EXPECT_EQ(canvas.measureText("Roll", plain), 40);
    // The repeat must be answered without the callback, which the count of 1 below confirms.
    EXPECT_EQ(canvas.measureText("Roll", plain), 40);
    canvas.measureText("Roll", bold);
    EXPECT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[web::DrawList::cssFont(plain) + "|Roll"], 1);
    EXPECT_EQ(web::DrawList::cssFont(bold), "bold 16px \"DejaVu Sans\", sans-serif");
}

TEST_F(DrawListTest, TextCarriesFontAndUtf8) {
    rt::TextStyle style;
    style.align = rt::TextAlign::Center;
    auto cs = frame([&] { canvas.fillText("Caf\xc3\xa9", 10, 20, style); });
    const Command* t = first(cs, Op::Text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->args[1], std::uint32_t(rt::TextAlign::Center));
    std::string font = web::DrawList::cssFont(style);
    ASSERT_EQ(t->args[4], font.size());
    // The font's length is args[4] and its bytes start at args[5]. Its padded size in words
    // therefore leads to the length word of the text.
    std::size_t textAt = 5 + (font.size() + 3) / 4;
    ASSERT_EQ(t->args[textAt], 5u);
    char bytes[8] = {};
    // Five bytes are copied, not characters, since the accented letter takes two in UTF-8.
    std::memcpy(bytes, &t->args[textAt + 1], 5);
    EXPECT_EQ(std::string(bytes, 5), "Caf\xc3\xa9");
}

// Adds a cached drawing under the fixed id 42 and counts how often its content is really drawn.
// Version and matrix are left to the test, as these are the inputs that decide between reusing a
// raster and rendering again.
class DrawCachedTest : public DrawListTest {
protected:
    int renders = 0;
    std::vector<Command> cachedFrame(std::uint64_t version, const rt::Matrix& m) {
        return frame([&] {
            canvas.setTransform(m);
            // The content callback gets the matrix to draw with and must set it itself. It does
            // not run when the raster is reused, so renders stays put on such a frame.
            bool drawn = canvas.drawCached(42, version, {0, 0, 10, 10}, [&](rt::Canvas& c, const rt::Matrix& at) {
                ++renders;
                c.setTransform(at);
                c.fillPath(square(10), rt::Paint::solid(0xFF0000FF), rt::FillRule::NonZero);
            });
            EXPECT_TRUE(drawn);
        });
    }
};

TEST_F(DrawCachedTest, RendersOnceThenDrawsTheRasterWhereverItMoves) {
    auto one = cachedFrame(1, rt::Matrix::translation(10, 10));
    ASSERT_NE(first(one, Op::CacheBegin), nullptr);
    // As with layers, this word is the index just past the end command, which takes no arguments.
    EXPECT_EQ(first(one, Op::CacheBegin)->args[8], first(one, Op::CacheEnd)->at + 1);
    EXPECT_NE(first(one, Op::FillSolid), nullptr);
    auto two = cachedFrame(1, rt::Matrix::translation(15, 12));
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(ops(two), (std::vector<Op>{Op::Transform, Op::CacheDraw, Op::End}));
    // The offset is relative to where the raster was rendered: from (10, 10) to (15, 12) is (5,
    // 2).
    EXPECT_EQ(f(first(two, Op::CacheDraw)->args[2]), 5.0f);
    EXPECT_EQ(f(first(two, Op::CacheDraw)->args[3]), 2.0f);
    EXPECT_EQ(canvas.cachedRasters(), 1u);
}

TEST_F(DrawCachedTest, ANewVersionOrScaleRendersAgain) {
    cachedFrame(1, rt::Matrix());
    auto changed = cachedFrame(2, rt::Matrix());
    EXPECT_NE(first(changed, Op::CacheDrop), nullptr);
    EXPECT_NE(first(changed, Op::CacheBegin), nullptr);
    auto scaled = cachedFrame(2, rt::Matrix::scaling(2, 2));
    EXPECT_NE(first(scaled, Op::CacheBegin), nullptr);
    // One render for the first frame, one for version 2 and one for the doubled scale.
    EXPECT_EQ(renders, 3);
}

TEST_F(DrawCachedTest, ARasterNotDrawnForAWhileIsDropped) {
    cachedFrame(1, rt::Matrix());
    bool dropped = false;
    // Empty frames let the raster age. The loop ends at the first drop, and 400 merely bounds the
    // wait so that a raster kept forever fails the test instead of hanging it.
    for (int i = 0; i < 400 && !dropped; ++i) dropped = first(frame([] {}), Op::CacheDrop) != nullptr;
    EXPECT_TRUE(dropped);
    EXPECT_EQ(canvas.cachedRasters(), 0u);
    auto again = cachedFrame(1, rt::Matrix());
    EXPECT_NE(first(again, Op::CacheBegin), nullptr);
}

TEST_F(DrawCachedTest, AGlowAroundACachedSubtreeKeepsItsKey) {
    rt::GlowFilter glow;
    // Returns the key of a glow layer whose sole content is a cached drawing moved by x. Both
    // calls share the canvas, so the stream inside the layer differs between them and the key must
    // not reflect that.
    auto glowKey = [&](double x) {
        auto cs = frame([&] {
            canvas.beginLayer(1, &glow);
            canvas.setTransform(rt::Matrix::translation(x, 0));
            canvas.drawCached(7, 1, {0, 0, 10, 10}, [&](rt::Canvas& c, const rt::Matrix& at) {
                c.setTransform(at);
                c.fillPath(square(10), rt::Paint::solid(0xFF0000FF), rt::FillRule::NonZero);
            });
            canvas.endLayer();
        });
        const Command* l = first(cs, Op::BeginLayer);
        return l ? l->args[8] | (std::uint64_t(l->args[9]) << 32) : 0;
    };
    // The first frame renders the raster, the second draws it from the cache, moved.
    EXPECT_EQ(glowKey(0), glowKey(30));
}

}  // namespace
