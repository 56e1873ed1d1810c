// The sample family: compartment 1 (a drawer) with its item, trigger and
// controls, played through a stage, and its mirror in a wall view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "art/symbols/symbols.h"
#include "hosts/cairo/cairo_canvas.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/clip.h"
#include "runtime/stage.h"

namespace artTest {
// Steps clips made from one shared symbol library through their frames and checks their named
// children, bounds, motion and rendered pixels. Tests of still states move a clip with
// gotoAndStop. Tests of playback put the clip on a stage, start it with gotoAndPlay and count
// frames with advanceFrames, so that the frame scripts decide where it rests. Animated parts carry
// no instance name, so helpers find them through the symbol they draw. Snapshot tests render the
// stage to a canvas, write it as a PNG and sample pixels from that same canvas.
void defineTestSymbols(rt::SymbolLibrary& library);
}

namespace {

// The static local is built on the first call and the same const object is returned afterwards, so
// stages and clips can refer to its definitions for the whole test run.
const rt::SymbolLibrary& library() {
    static const rt::SymbolLibrary lib = [] {
        rt::SymbolLibrary l;
        art::defineSymbols(l);
        artTest::defineTestSymbols(l);
        return l;
    }();
    return lib;
}

// Returning a set makes comparisons ignore drawing order, and skipping unnamed children keeps the
// animated parts out of the expected lists.
std::set<std::string> namedChildren(const rt::DisplayObject& o) {
    std::set<std::string> out;
    for (const auto& c : o.children())
        if (!c->name().empty()) out.insert(c->name());
    return out;
}

// The unnamed animated part drawn from `symbol` (the drawer front, its shadow).
rt::DisplayObject* partOf(const rt::Clip& clip, const std::string& symbol) {
    // The kind is tested before the downcast, which is valid only for clips, and the symbol is
    // tested for null before its name is read. The first match wins and the pointer still belongs
    // to the clip; without a match the result is null.
    for (const auto& c : clip.children())
        if (c->kind() == rt::ObjectKind::Clip && static_cast<rt::Clip&>(*c).symbol() &&
            static_cast<rt::Clip&>(*c).symbol()->name == symbol)
            return c.get();
    return nullptr;
}

// The drawer front: the part whose motion has the largest vertical travel.
std::string frontSymbol(const rt::SymbolDef& def) {
    // Picks the part by its motion, so the tests need not know its symbol name. The result stays
    // empty when no placement qualifies.
    std::string best;
    double travel = 0;
    for (const auto& p : def.placements) {
        // Named placements are the item and the controls, and a placement with fewer than two keys
        // cannot move, so neither can be the front.
        if (!p.instanceName.empty() || p.keys.size() < 2) continue;
        // The limits start inverted, so the first key replaces both. Keys at y 100 and 190, for
        // example, end with lo 100, hi 190 and a travel of 90.
        double lo = 1e9, hi = -1e9;
        for (const auto& k : p.keys) lo = std::min(lo, k.y), hi = std::max(hi, k.y);
        // A single key with an alpha other than 1 rules the part out, so a fading part cannot win
        // even if it travels just as far.
        bool opaque = true;
        for (const auto& k : p.keys) opaque = opaque && k.alpha == 1;
        // Because the comparison is strict and travel starts at 0, a part that does not move
        // vertically is never chosen, and the first of two equal travels is kept.
        if (opaque && hi - lo > travel) travel = hi - lo, best = p.symbol;
    }
    return best;
}

TEST(Compartment1, HasTheFramesAndLabelsOfTheCompartmentTable) {
    const rt::SymbolDef* def = library().find("compartment1");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->frameCount, 16);
    const std::pair<const char*, int> table[] = {{"a1", 1}, {"a2", 2}, {"a3", 8}, {"a4", 9}, {"a5", 16}};
    for (const auto& [label, frame] : table) EXPECT_EQ(def->labelFrame(label), frame) << label;
    // The loop above proves that the five labels exist; the count proves that there is no sixth.
    EXPECT_EQ(def->labels.size(), 5u);
}

TEST(Compartment1, ShowsEachControlOnlyInItsState) {
    auto clip = library().createClip("compartment1");
    struct Row {
        int frame;
        std::set<std::string> named;
    };
    // One clip visits the rows in this order, so each jump also tests that children of the
    // previous frame are removed. Frames 2, 7, 9 and 15 lie directly beside the resting frames 1,
    // 8 and 16, where a control shown one frame too long or too early would be caught.
    const Row rows[] = {
        {1, {"Move3"}},
        {2, {"screwdriver"}},
        {7, {"screwdriver"}},
        {8, {"screwdriver", "close1"}},
        {9, {"screwdriver"}},
        {15, {"screwdriver"}},
        {16, {"screwdriver", "open1"}},
        {8, {"screwdriver", "close1"}},  // back from 16: the open control leaves again
        {1, {"Move3"}},
    };
    for (const Row& r : rows) {
        clip->gotoAndStop(r.frame);
        EXPECT_EQ(namedChildren(*clip), r.named) << "frame " << r.frame;
    }
    clip->gotoAndStop("a3");
    EXPECT_NE(clip->clip("close1"), nullptr) << "controls are clips, so they take taps themselves";
    EXPECT_NE(clip->clip("screwdriver"), nullptr);
}

TEST(Compartment1, TapAreasAreLargeEnoughForAFinger) {
    auto clip = library().createClip("compartment1");
    for (const char* label : {"a1", "a3", "a5"}) {
        clip->gotoAndStop(label);
        for (const auto& c : clip->children()) {
            if (c->name().empty() || c->name() == "screwdriver") continue;
            // Measured in the clip's own space, so the minimum of 60 applies before any scale that
            // a parent may add.
            rt::Rect b = c->bounds(clip.get());
            EXPECT_GE(b.width, 60) << c->name();
            EXPECT_GE(b.height, 60) << c->name();
        }
    }
    // The trigger covers the closed drawer front; the close control its open position.
    clip->gotoAndStop("a1");
    rt::Rect front = partOf(*clip, frontSymbol(*clip->symbol()))->bounds(clip.get());
    rt::Rect trigger = clip->childByName("Move3")->bounds(clip.get());
    // The overlap is compared with the trigger's area: a trigger of 100 by 60 needs more than 5400
    // of its 6000 on the front. It need not cover the whole front.
    EXPECT_GT(trigger.intersection(front).width * trigger.intersection(front).height,
              0.9 * trigger.width * trigger.height);
    clip->gotoAndStop("a3");
    front = partOf(*clip, frontSymbol(*clip->symbol()))->bounds(clip.get());
    rt::Rect close = clip->childByName("close1")->bounds(clip.get());
    // Here the front's area is the measure, so the close control must cover over nine tenths of
    // the open front but may reach beyond it.
    EXPECT_GT(close.intersection(front).width * close.intersection(front).height, 0.9 * front.width * front.height);
}

class PlayedOnAStage : public testing::Test {
protected:
    // The scripts are added before runFrame, because the one at a1 is what leaves the clip resting
    // on frame 1, where every test of this fixture begins. They hold a plain pointer to the clip,
    // so a script does not share ownership of the clip it belongs to.
    void SetUp() override {
        stage_ = std::make_unique<rt::Stage>(library(), 30, 1, 800, 480);
        clip_ = library().createClip("compartment1");
        // As the game's clip class does: every resting frame stops.
        for (const char* label : {"a1", "a3", "a5"}) clip_->addFrameScript(label, [c = clip_.get()] { c->stop(); });
        stage_->root().addChild(clip_);
        stage_->runFrame();
        // Looked up once on frame 1 and borrowed from clip_. The tests read positions through this
        // pointer on later frames, so they rely on the part staying the same object throughout the
        // animation.
        front_ = partOf(*clip_, frontSymbol(*clip_->symbol()));
    }
    std::unique_ptr<rt::Stage> stage_;
    std::shared_ptr<rt::Clip> clip_;
    rt::DisplayObject* front_ = nullptr;
};

TEST_F(PlayedOnAStage, OpensOverFramesTwoToEightAndClosesOverNineToSixteen) {
    ASSERT_NE(front_, nullptr);
    EXPECT_EQ(clip_->currentFrame(), 1);
    EXPECT_FALSE(clip_->isPlaying());
    const double closedY = front_->y();
    clip_->gotoAndPlay("a2");
    // gotoAndPlay lands on frame 2 at once, so this is the position on frame 2 and the loop starts
    // at 3. Six advances then reach frame 8.
    double last = front_->y();
    for (int f = 3; f <= 8; ++f) {
        stage_->advanceFrames(1);
        ASSERT_EQ(clip_->currentFrame(), f);
        EXPECT_GT(front_->y(), last) << "the drawer comes out on every frame of the opening, frame " << f;
        last = front_->y();
    }
    EXPECT_FALSE(clip_->isPlaying()) << "a3 rests";
    EXPECT_NEAR(front_->y() - closedY, 90, 1e-6);
    EXPECT_NEAR(front_->scaleX(), 1.06, 1e-6);
    // Extra frames prove that the stop at a3 holds and does not merely delay the playhead.
    stage_->advanceFrames(3);
    EXPECT_EQ(clip_->currentFrame(), 8);

    // The jump lands on frame 9, but last still holds the position from frame 8, so the first
    // comparison in the loop is frame 10 against frame 8.
    clip_->gotoAndPlay("a4");
    for (int f = 10; f <= 16; ++f) {
        stage_->advanceFrames(1);
        ASSERT_EQ(clip_->currentFrame(), f);
        EXPECT_LT(front_->y(), last) << "the drawer goes back in on every frame of the closing, frame " << f;
        last = front_->y();
    }
    EXPECT_NEAR(front_->y(), closedY, 1e-6);
    EXPECT_FALSE(clip_->isPlaying()) << "a5 rests";
}

TEST_F(PlayedOnAStage, AHiddenItemStaysHiddenWhileTheDrawerCloses) {
    clip_->gotoAndStop("a3");
    rt::DisplayObject* item = clip_->childByName("screwdriver");
    ASSERT_NE(item, nullptr);
    item->setVisible(false);
    clip_->gotoAndPlay("a4");
    for (int f = 10; f <= 16; ++f) {
        stage_->advanceFrames(1);
        // Compares the pointer and not just the name: a child created anew would not carry the
        // visibility set on the old one.
        ASSERT_EQ(clip_->childByName("screwdriver"), item) << "the same item all the way, frame " << f;
        EXPECT_FALSE(item->visible()) << "frame " << f;
    }
    clip_->gotoAndPlay("a2");
    // The playhead starts on frame 2, so six advances bring it to 8, where the drawer is open
    // again.
    stage_->advanceFrames(6);
    EXPECT_EQ(clip_->currentFrame(), 8);
    EXPECT_FALSE(clip_->childByName("screwdriver")->visible()) << "reopened, the taken item is still gone";
}

TEST(WallMirror, IsTheCloseUpSymbolAtASmallerScale) {
    auto wall = library().createClip("test.wall");
    rt::Clip* mirror = wall->clip("mirror");
    ASSERT_NE(mirror, nullptr);
    ASSERT_NE(mirror->symbol(), nullptr);
    EXPECT_EQ(mirror->symbol()->name, "compartment1") << "the mirror draws the close-up's own symbol";
    EXPECT_NEAR(mirror->scaleX(), 0.36, 1e-9);
    EXPECT_NEAR(mirror->scaleY(), 0.36, 1e-9);

    auto closeUp = library().createClip("compartment1");
    for (const char* label : {"a1", "a3", "a5"}) {
        mirror->gotoAndStop(label);
        closeUp->gotoAndStop(label);
        EXPECT_EQ(namedChildren(*mirror), namedChildren(*closeUp)) << label;
        // The mirror is measured in the wall's space, which includes its scale, while the close-up
        // is measured in its own space without one. A width of 100 in the close-up must therefore
        // read 36 in the wall.
        rt::Rect small = mirror->bounds(wall.get()), big = closeUp->bounds(closeUp.get());
        EXPECT_NEAR(small.width, big.width * 0.36, 1e-6) << label;
        EXPECT_NEAR(small.height, big.height * 0.36, 1e-6) << label;
    }
    // It stands on the wall view's floor, inside the view.
    rt::Rect b = mirror->bounds(wall.get());
    EXPECT_GT(b.bottom(), 338);
    EXPECT_LT(b.bottom(), 480);
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.right(), 800);
}

// --- snapshots -------------------------------------------------------------

rt::Argb pixelAt(hosts::CairoCanvas& canvas, rt::Point p) { return canvas.pixel(int(p.x), int(p.y)); }
// Green and blue are compared with red and not with fixed levels, so greys fail at any brightness.
// With red at 100, green must be at least 121 and blue at least 111.
bool isTeal(rt::Argb c) { return rt::greenOf(c) > rt::redOf(c) + 20 && rt::blueOf(c) > rt::redOf(c) + 10; }
bool isDark(rt::Argb c) { return rt::redOf(c) < 110 && rt::greenOf(c) < 80; }
// Needs red above 140, while isDark needs it below 110, so no pixel can count as both and the shut
// and open checks cannot pass on the same colour.
bool isWood(rt::Argb c) {
    return rt::redOf(c) > 140 && rt::redOf(c) > rt::greenOf(c) && rt::greenOf(c) > rt::blueOf(c);
}

// Creates the directory on each call, which does nothing if it already exists, so a snapshot can
// be written in any test order.
std::string snapshotPath(const std::string& name) {
    std::filesystem::create_directories(ART_SNAPSHOT_DIR);
    return std::string(ART_SNAPSHOT_DIR) + "/" + name + ".png";
}

TEST_F(PlayedOnAStage, SnapshotsShowTheDrawerOpenAndCloseFrameByFrame) {
    hosts::CairoCanvas canvas(800, 480);
    std::string error;
    // A failed ASSERT inside the lambda leaves only the lambda; the test is marked as failed but
    // goes on to the next frame.
    auto render = [&](int frame) {
        hosts::renderStage(*stage_, canvas);
        char name[32];
        std::snprintf(name, sizeof name, "compartment1_f%02d", frame);
        ASSERT_TRUE(hosts::writeCanvasPng(canvas, snapshotPath(name), &error)) << error;
    };
    // Inside the slot, just below its top edge: drawer front when shut, the dark inside when out.
    const rt::Point slotTop{400, 160};
    render(1);
    EXPECT_TRUE(isWood(pixelAt(canvas, slotTop))) << std::hex << pixelAt(canvas, slotTop);
    clip_->gotoAndPlay("a2");
    for (int f = 2; f <= 16; ++f) {
        // Frame 8 rests, so advancing would not leave it; the jump to a4 supplies frame 9. Frame 2
        // needs no step either, because gotoAndPlay has already put the clip there.
        if (f == 9)
            clip_->gotoAndPlay("a4");
        else if (f > 2)
            stage_->advanceFrames(1);
        ASSERT_EQ(clip_->currentFrame(), f);
        render(f);
        if (f == 8) {
            EXPECT_TRUE(isDark(pixelAt(canvas, slotTop))) << std::hex << pixelAt(canvas, slotTop);
            // The handle of the screwdriver, in the item's own coordinates, shows teal.
            rt::Point handle = clip_->childByName("screwdriver")->localToGlobal({-19, 19});
            EXPECT_TRUE(isTeal(pixelAt(canvas, handle))) << std::hex << pixelAt(canvas, handle);
            // Hides the item, renders again and samples the same point, which shows that the teal
            // came from the item. It is made visible again below so that the closing frames are
            // drawn with it.
            clip_->childByName("screwdriver")->setVisible(false);
            hosts::renderStage(*stage_, canvas);
            EXPECT_FALSE(isTeal(pixelAt(canvas, handle))) << "a hidden item is not drawn";
            ASSERT_TRUE(hosts::writeCanvasPng(canvas, snapshotPath("compartment1_f08_taken"), &error)) << error;
            clip_->childByName("screwdriver")->setVisible(true);
        }
    }
    render(16);
    EXPECT_TRUE(isWood(pixelAt(canvas, slotTop))) << std::hex << pixelAt(canvas, slotTop);
}

TEST(WallMirror, SnapshotShowsTheMirrorInTheWallView) {
    rt::Stage stage(library(), 30, 1, 800, 480);
    auto wall = library().createClip("test.wall");
    stage.root().addChild(wall);
    hosts::CairoCanvas canvas(800, 480);
    std::string error;
    rt::Clip* mirror = wall->clip("mirror");
    ASSERT_NE(mirror, nullptr);
    // The item is not a child on a1, so its handle can be located only after moving to a3. The
    // resulting stage point then serves for both labels in the loop.
    mirror->gotoAndStop("a3");
    const rt::Point handle = mirror->childByName("screwdriver")->localToGlobal({-19, 19});
    for (const char* label : {"a1", "a3"}) {
        mirror->gotoAndStop(label);
        hosts::renderStage(stage, canvas);
        ASSERT_TRUE(hosts::writeCanvasPng(canvas, snapshotPath(std::string("wall_mirror_") + label), &error)) << error;
        // The handle of the small screwdriver shows only when the drawer is out.
        EXPECT_EQ(isTeal(pixelAt(canvas, handle)), std::string(label) == "a3")
            << label << std::hex << " " << pixelAt(canvas, handle);
    }
}

}  // namespace
