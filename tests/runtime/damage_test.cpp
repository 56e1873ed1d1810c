// What a frame has to draw again: each kind of change to a small tree gives
// the old and new places of what changed and nothing else; changes that
// show nothing give nothing; the region stays short; and a tree drawn with
// a region skips what lies outside it.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "recording_canvas.h"
#include "runtime/damage.h"
#include "runtime/render.h"
#include "runtime/text_field.h"

using namespace fixtures;

namespace {

std::string show(const rt::Rect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + "}";
}

// Asks for "all" first, because then the list of boxes is not what describes the region.
std::string show(const rt::DamageRegion& d) {
    if (d.all()) return "all";
    std::string s;
    for (const rt::Rect& r : d.rects()) s += show(r) + " ";
    return s.empty() ? "nothing" : s;
}

// Shared edges count as inside, and the tolerance absorbs rounding in sums of position and size.
bool inside(const rt::Rect& inner, const rt::Rect& outer) {
    const double e = 1e-9;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.right() <= outer.right() + e &&
           inner.bottom() <= outer.bottom() + e;
}

// A document with two boxes, a hidden group, a text field, a glowing box, a
// masked picture and two playing clips; `spare` is off the stage.
struct Scene : StageFixture {
    // A plain pointer: the mounted clip is kept alive by the stage. The shapes below are shared,
    // so a test can take one out of the tree and still hold it.
    rt::DisplayObject* doc = nullptr;
    std::shared_ptr<rt::Shape> a, b, inner, glowing, picture, maskShape, spare;
    std::shared_ptr<rt::DisplayObject> hidden;
    std::shared_ptr<rt::TextField> label;
    rt::Clip* still = nullptr;  // plays frames that all look the same
    rt::Clip* mover = nullptr;  // its child moves 10 units a frame
    rt::Clip* blink = nullptr;  // its child is there on frame 2 only
    // Serves both for drawing and for measuring text when damage is taken.
    RecordingCanvas canvas;

    // The box is drawn from its own origin and then placed. Scaling therefore keeps its top left
    // corner where it is, and setX gives its left edge directly.
    static std::shared_ptr<rt::Shape> shape(double w, double h, double x, double y) {
        auto s = std::make_shared<rt::Shape>(box(0, 0, w, h));
        s->setPosition(x, y);
        return s;
    }

    Scene() {
        lib.define(shapeSymbol("dot", box(0, 0, 20, 20)));
        lib.define(clipSymbol("still", 10, {}, {place("d", "dot", 1, 10)}));
        // Keys at x 0 on frame 1 and x 90 on frame 10 give nine steps of 10 units.
        lib.define(clipSymbol("mover", 10, {}, {place("d", "dot", 1, 10, {keyAt(1, 0, 0), keyAt(10, 90, 0)})}));
        lib.define(clipSymbol("blink", 2, {}, {place("d", "dot", 2, 2)}));
        lib.define(clipSymbol("doc", 1));
        doc = mount("doc").get();
        a = shape(100, 50, 100, 100);
        b = shape(40, 40, 400, 300);
        doc->addChild(a);
        doc->addChild(b);
        hidden = std::make_shared<rt::DisplayObject>();
        hidden->setVisible(false);
        // The hidden group has no offset, so once shown this box appears at 600, 50.
        inner = shape(30, 30, 600, 50);
        hidden->addChild(inner);
        doc->addChild(hidden);
        label = std::make_shared<rt::TextField>();
        label->setPosition(10, 400);
        label->setSize(200, 30);
        label->setText("hello");
        doc->addChild(label);
        glowing = shape(60, 60, 600, 300);
        rt::GlowFilter g;
        g.blurX = g.blurY = 5;
        glowing->setGlow(g);
        doc->addChild(glowing);
        picture = shape(120, 120, 250, 250);
        maskShape = shape(40, 40, 260, 260);
        doc->addChild(picture);
        doc->addChild(maskShape);
        // The mask covers only part of the picture, which spans 250 to 370 each way, yet the case
        // that moves it expects the picture's whole box.
        picture->setMask(maskShape);
        auto addClip = [&](const char* symbol, double x, double y) {
            auto c = lib.createClip(symbol);
            c->setPosition(x, y);
            doc->addChild(c);
            // The document now shares ownership, so the plain pointer stays good after c goes.
            return c.get();
        };
        still = addClip("still", 700, 400);
        mover = addClip("mover", 20, 20);
        blink = addClip("blink", 500, 20);
        // Holds the clip on frame 1, where its child is absent, until a case moves it.
        blink->stop();
        spare = shape(10, 10, 0, 0);
        // The first frame draws everything, as a host would.
        EXPECT_TRUE(stage->takeDamage(&canvas).all());
        // Taking the damage has emptied the region, and drawing puts the tree on the canvas. What
        // a test changes afterwards is then measured against a drawn scene.
        rt::drawTree(canvas, stage->root(), rt::Matrix());
        // Drops the commands of that first drawing.
        canvas.commands.clear();
    }
    rt::DamageRegion take() { return stage->takeDamage(&canvas); }
};

// One change and the bounds on its damage. covers is the least that must be redrawn and within the
// most, so the region may merge or round boxes between the two.
struct ChangeCase {
    const char* name;
    std::function<void(Scene&)> change;
    // Every one of these must be drawn again ...
    std::vector<rt::Rect> covers;
    // ... and nothing outside this box (an empty box: nothing at all).
    rt::Rect within;
};

// Found by the test library when it prints a parameter, so a failure shows the case's name and not
// its raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// A blur of 5 reaches 10 units past each side. The 60 by 60 box at 600, 300 thus shows from 590,
// 290, and moving it down by 10 makes the area 80 by 90.
const double kReach = 2 * 5;  // the glowing box's reach

// Expected boxes are in stage units. In the first case a 100-wide box goes from x 100 to 110, so
// old and new places together span 100 to 210, a width of 110. In the last, a 40 by 40 box at 780,
// 460 is cut by the 800 by 480 stage to 20 by 20.
const ChangeCase kChanges[] = {
    {.name = "a box moved a little: one box over its old and new places",
     .change = [](Scene& s) { s.a->setX(110); },
     .covers = {{100, 100, 110, 50}},
     .within = {100, 100, 110, 50}},
    {.name = "a box moved far: its old and its new place, not what lies between",
     .change = [](Scene& s) { s.a->setX(500); },
     .covers = {{100, 100, 100, 50}, {500, 100, 100, 50}},
     .within = {100, 100, 500, 50}},
    {.name = "hidden",
     .change = [](Scene& s) { s.a->setVisible(false); },
     .covers = {{100, 100, 100, 50}},
     .within = {100, 100, 100, 50}},
    {.name = "faded",
     .change = [](Scene& s) { s.b->setAlpha(0.5); },
     .covers = {{400, 300, 40, 40}},
     .within = {400, 300, 40, 40}},
    {.name = "scaled about its corner",
     .change = [](Scene& s) { s.b->setScale(2); },
     .covers = {{400, 300, 80, 80}},
     .within = {400, 300, 80, 80}},
    {.name = "moved inside a hidden group: nothing",
     .change = [](Scene& s) { s.inner->setX(10); },
     .covers = {},
     .within = {}},
    {.name = "a hidden group shown",
     .change = [](Scene& s) { s.hidden->setVisible(true); },
     .covers = {{600, 50, 30, 30}},
     .within = {600, 50, 30, 30}},
    {.name = "an object off the stage changed: nothing",
     .change = [](Scene& s) { s.spare->setX(50); },
     .covers = {},
     .within = {}},
    {.name = "removed",
     .change = [](Scene& s) { s.b->removeFromParent(); },
     .covers = {{400, 300, 40, 40}},
     .within = {400, 300, 40, 40}},
    {.name = "added",
     .change = [](Scene& s) {
         // Placed while still off the stage, where a move shows nothing, so the damage comes from
         // the adding.
         s.spare->setPosition(700, 100);
         s.doc->addChild(s.spare);
     },
     .covers = {{700, 100, 10, 10}},
     .within = {700, 100, 10, 10}},
    {.name = "moved to the front: the object, not its parent",
     .change = [](Scene& s) { s.doc->bringToFront(s.a.get()); },
     .covers = {{100, 100, 100, 50}},
     .within = {100, 100, 100, 50}},
    {.name = "new text: its box and the text",
     .change = [](Scene& s) { s.label->setText("a much longer line of text than fits"); },
     .covers = {{10, 400, 200, 30}},
     .within = {0, 380, 350, 60}},
    {.name = "new text of the same words: nothing",
     .change = [](Scene& s) { s.label->setText("hello"); },
     .covers = {},
     .within = {}},
    {.name = "a glowing box moved: its glow too",
     .change = [](Scene& s) { s.glowing->setY(310); },
     .covers = {{600 - kReach, 300 - kReach, 60 + 2 * kReach, 70 + 2 * kReach}},
     .within = {600 - kReach, 300 - kReach, 60 + 2 * kReach, 70 + 2 * kReach}},
    {.name = "a glow given",
     .change = [](Scene& s) {
         rt::GlowFilter g;
         // A blur of 3 reaches 6 units: the box at 400, 300 grows to 394, 294, and its side from
         // 40 to 52.
         g.blurX = g.blurY = 3;
         s.b->setGlow(g);
     },
     .covers = {{394, 294, 52, 52}},
     .within = {394, 294, 52, 52}},
    {.name = "a mask moved: what it masks",
     .change = [](Scene& s) { s.maskShape->setX(280); },
     .covers = {{250, 250, 120, 120}},
     .within = {250, 250, 120, 120}},
    {.name = "a clip playing frames that look alike: nothing",
     .change =
         [](Scene& s) {
             // One frame moves the mover's dot from x 20 to 30. The dot is 20 wide, so the two
             // places span 30.
             s.stage->advanceFrames(1);
             s.still->gotoAndStop(5);
         },
     .covers = {{20, 20, 30, 20}},  // the mover's child moved meanwhile, and only it
     .within = {20, 20, 30, 20}},
    {.name = "a clip's child entering its span",
     .change = [](Scene& s) { s.blink->gotoAndStop(2); },
     .covers = {{500, 20, 20, 20}},
     .within = {500, 20, 20, 20}},
    {.name = "a clip's child leaving its span",
     .change = [](Scene& s) {
         s.blink->gotoAndStop(2);
         // Takes away the damage of the child's entering, so what is checked later comes from its
         // leaving alone.
         s.take();
         s.blink->gotoAndStop(1);
     },
     .covers = {{500, 20, 20, 20}},
     .within = {500, 20, 20, 20}},
    {.name = "a stopped clip sent to its own frame: nothing",
     .change = [](Scene& s) { s.blink->gotoAndStop(1); },
     .covers = {},
     .within = {}},
    {.name = "changed and changed back within a frame: its place all the same",
     .change = [](Scene& s) {
         // The end position equals the drawn one, but the box still counts as changed: it is
         // redrawn without comparing the two.
         s.a->setX(300);
         s.a->setX(100);
     },
     .covers = {{100, 100, 100, 50}},
     .within = {100, 100, 100, 50}},
    {.name = "off the stage's edge: only the part on it",
     .change = [](Scene& s) { s.b->setPosition(780, 460); },
     .covers = {{400, 300, 40, 40}, {780, 460, 20, 20}},
     .within = {400, 300, 400, 180}},
};

class DamageOfAChange : public ::testing::TestWithParam<ChangeCase> {};

// Runs one row of the table on its own new scene and checks the region from both sides, then
// checks that taking it has emptied it.
TEST_P(DamageOfAChange, IsTheOldAndNewPlaceOfWhatChanged) {
    // The test's own name holds just a number, so this puts the readable case name into a failure.
    SCOPED_TRACE(GetParam().name);
    Scene s;
    GetParam().change(s);
    rt::DamageRegion d = s.take();
    // A region of everything would cover any box and pass the loop below, so it is ruled out
    // first.
    ASSERT_FALSE(d.all()) << show(d);
    for (const rt::Rect& r : GetParam().covers) EXPECT_TRUE(d.covers(r)) << show(r) << " not in " << show(d);
    const rt::Rect within = GetParam().within;
    if (within.isEmpty()) {
        EXPECT_TRUE(d.empty()) << show(d);
    } else {
        for (const rt::Rect& r : d.rects()) EXPECT_TRUE(inside(r, within)) << show(r) << " outside " << show(within);
    }
    EXPECT_TRUE(s.take().empty()) << "taken once, the region starts again empty";
}

// Names are built from the index because the test library does not accept the spaces and
// punctuation of the case names.
INSTANTIATE_TEST_SUITE_P(Changes, DamageOfAChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DamageOfFrames, AFrameOfClipsThatLookTheSameShowsNoChange) {
    Scene s;
    // The mover's child really changes place each frame and would add damage of its own.
    s.mover->stop();
    s.stage->advanceFrames(30);
    // Thirty frames are three full rounds of the ten-frame clip, which brings it back to frame 1.
    EXPECT_EQ(s.still->currentFrame(), 1 + 30 % 10) << "the clip played";
    EXPECT_TRUE(s.take().empty());
}

TEST(DamageOfFrames, ManyChangesAtOnceDrawEverything) {
    Scene s;
    std::vector<std::shared_ptr<rt::Shape>> crowd;
    for (int i = 0; i < 5000; ++i) {
        // x wraps at 800, so all 5000 boxes lie in one strip 2 units high. The number of changes,
        // and not the area they cover, has to be what makes the region everything.
        crowd.push_back(Scene::shape(2, 2, i % 800, 10));
        s.doc->addChild(crowd.back());
    }
    EXPECT_TRUE(s.take().all());
    // The same crowd again, this time moved and not added: many moves must have the same effect.
    for (auto& c : crowd) c->setY(20);
    EXPECT_TRUE(s.take().all());
    EXPECT_TRUE(s.take().empty());
}

TEST(DamageOfFrames, AResizeOrAnInvalidationDrawsEverything) {
    Scene s;
    s.stage->resize(640, 400);
    EXPECT_TRUE(s.take().all());
    s.stage->invalidate();
    EXPECT_TRUE(s.take().all());
    EXPECT_TRUE(s.take().empty());
}

// The box was last drawn at 400. Its move to 410 was never drawn, so 400 is the place that has to
// be cleaned.
TEST(DamageOfFrames, AnObjectGoneBeforeTheFrameLeavesItsOldPlace) {
    Scene s;
    s.b->setX(410);
    s.b->removeFromParent();
    // Lets go of the scene's own reference after the document's, so the damage must be known
    // without asking the object.
    s.b.reset();
    rt::DamageRegion d = s.take();
    EXPECT_TRUE(d.covers({400, 300, 40, 40})) << show(d);
}

TEST(DamageOfFrames, TextPastItsBoxIsLaidOutOnTheHostsCanvas) {
    Scene s;
    // 35 times 8 is 280 units, well past the label's width of 200, so the box alone would not
    // cover the text.
    s.label->setText("wider than its box by far, far, far");  // 35 bytes at 8 units each
    rt::DamageRegion d = s.take();
    EXPECT_TRUE(d.covers({12, 405, 35 * 8, 10})) << show(d);
    // Cleared, the text's last width still counts: it was drawn there.
    s.label->setText("");
    d = s.take();
    EXPECT_TRUE(d.covers({12, 405, 35 * 8, 10})) << show(d);
}

// --- the region ---------------------------------------------------------------

TEST(DamageRegion, MergesWhatOverlapsOrLiesCloseAndKeepsItShort) {
    // One region is used throughout, so each step builds on the boxes already in it.
    rt::DamageRegion d;
    d.add({0, 0, 10, 10});
    // 0 to 10 and 5 to 15 overlap, and the two become one box from 0 to 15 each way.
    d.add({5, 5, 10, 10});
    ASSERT_EQ(d.rects().size(), 1u);
    EXPECT_EQ(d.rects()[0], (rt::Rect{0, 0, 15, 15}));
    d.add({300, 300, 10, 10});
    EXPECT_EQ(d.rects().size(), 2u) << "far apart, drawn apart";
    d.add({1, 1, 3, 3});
    EXPECT_EQ(d.rects().size(), 2u) << "inside one already";
    d.add({0, 0, 0, 20});
    EXPECT_EQ(d.rects().size(), 2u) << "an empty box adds nothing";
    // A grid of eight columns and five rows, 100 and 90 units apart. To stay within kMaxRects
    // boxes have to be merged, never dropped, so each one must still be covered afterwards.
    for (int i = 0; i < 40; ++i) d.add({double(i % 8) * 100, double(i / 8) * 90, 5, 5});
    EXPECT_LE(d.rects().size(), rt::DamageRegion::kMaxRects);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(d.covers({double(i % 8) * 100, double(i / 8) * 90, 5, 5})) << i;
    // NaN compares false with everything, so such a box cannot be merged or clipped in any
    // meaningful way.
    d.add({NAN, 0, 10, 10});
    EXPECT_TRUE(d.all()) << "a box nobody can place draws everything";
}

TEST(DamageRegion, InDevicePixelsIsScaledGrownRoundedOutAndClipped) {
    rt::DamageRegion d;
    d.add({10.2, 20.7, 5, 5});
    d.add({795, 470, 20, 20});
    // Scale 2 each way, a device of 1600 by 960, and 2 pixels of growth on each side.
    rt::DamageRegion px = d.toDevice(2, 2, 1600, 960, 2);
    ASSERT_EQ(px.rects().size(), 2u) << show(px);
    // In x, 10.2 to 15.2 scales to 20.4 to 30.4, grows to 18.4 to 32.4 and rounds outward to 18 to
    // 33, which is 15 wide.
    EXPECT_EQ(px.rects()[0], (rt::Rect{18, 39, 15, 15}));
    // In x, 795 to 815 becomes 1588 to 1632 and is cut at 1600, leaving 12. In y, 938 to 982 is
    // cut at 960, leaving 22.
    EXPECT_EQ(px.rects()[1], (rt::Rect{1588, 938, 12, 22}));
    rt::DamageRegion whole;
    whole.add({-5, -5, 900, 600});
    // A box that covers the whole device turns into "all" and does not remain a clipped rectangle.
    EXPECT_TRUE(whole.toDevice(1, 1, 800, 480).all());
}

// --- drawing with a region --------------------------------------------------------

TEST(DrawingARegion, SkipsWhatLiesOutsideItButNothingInsideAGlow) {
    Scene s;
    auto near = [](const RecordingCanvas::Command& c, const rt::Rect& r) { return c.device.intersects(r); };
    rt::DamageRegion only;
    only.add({105, 105, 10, 10});  // inside box a only
    RecordingCanvas canvas;
    rt::drawTree(canvas, s.stage->root(), rt::Matrix(), &only);
    // The region lies within box a, so that box gives the one command and the rest of the tree is
    // skipped.
    ASSERT_EQ(canvas.commands.size(), 1u);
    EXPECT_TRUE(near(canvas.commands[0], {100, 100, 100, 50}));

    RecordingCanvas all;
    rt::drawTree(all, s.stage->root(), rt::Matrix());
    EXPECT_GT(all.commands.size(), 6u) << "without a region everything is drawn";

    // A glowing object reached by the region is drawn whole, children and all.
    auto child = Scene::shape(10, 10, 50, 50);
    // Its place on the stage is 650, 350, far outside the corner region used below.
    s.glowing->addChild(child);  // a shape's children draw after it
    RecordingCanvas glowCanvas;
    rt::DamageRegion corner;
    corner.add({600, 300, 5, 5});
    rt::drawTree(glowCanvas, s.stage->root(), rt::Matrix(), &corner);
    // The box and its child. The child does not touch the region, but the glow is made from the
    // whole object, so leaving the child out would change how it looks.
    EXPECT_EQ(glowCanvas.commands.size(), 2u);
}

}  // namespace
