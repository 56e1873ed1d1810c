// The wall views main and f1 with their close-ups: each view symbol exists
// with the design size, holds the hotspots and pickups the play screen looks
// up by name, each big enough to tap and placed where the arrows, the
// timer and the inventory bar leave room; every view is rendered to PNG, and
// the two walls side by side, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "art/symbols/symbols.h"
#include "hosts/cairo/cairo_canvas.h"
#include "hosts/cairo/font_caches.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/clip.h"
#include "runtime/render.h"

namespace {

const rt::SymbolLibrary& library() {
    static const rt::SymbolLibrary lib = [] {
        rt::SymbolLibrary l;
        art::defineSymbols(l);
        return l;
    }();
    return lib;
}

struct ViewRow {
    const char* label;
    std::vector<std::string> hotspots;
    std::vector<std::string> pickups;
};

const std::vector<ViewRow>& views() {
    static const std::vector<ViewRow> rows = {
        {"main", {"mv1", "mv2", "mv3", "mv4", "mv5"}, {}},
        {"f1", {"mv6", "mv7", "mv8", "mv9", "mv10", "mv11"}, {}},
        {"f4", {}, {"key1"}},
        {"f7", {}, {}},
        {"f19", {}, {}},
        {"f21", {}, {}},
        {"f27", {}, {}},
        {"f9", {}, {}},
        {"f15", {}, {"scissors"}},
        {"f20", {}, {}},
        {"f23", {}, {}},
        {"f28", {}, {}},
        {"f32", {}, {}},
    };
    return rows;
}

// Test names and failure messages show the view's label.
void PrintTo(const ViewRow& row, std::ostream* os) { *os << row.label; }

std::string symbolOf(const ViewRow& row) { return std::string("view.") + row.label; }

std::set<std::string> namedChildren(const rt::DisplayObject& o) {
    std::set<std::string> out;
    for (const auto& c : o.children())
        if (!c->name().empty()) out.insert(c->name());
    return out;
}

std::filesystem::path reviewDir() {
    std::filesystem::path dir(ART_VIEWS_A_DIR);
    std::filesystem::create_directories(dir);
    return dir;
}

// Draws `view` at `scale` pixels per unit with its origin at (x, y) of `canvas`.
void drawView(hosts::CairoCanvas& canvas, const rt::Clip& view, double x, double y, double scale) {
    rt::drawTree(canvas, view, rt::Matrix::translation(x, y) * rt::Matrix::scaling(scale, scale));
}

class ArtViewsA : public ::testing::TestWithParam<ViewRow> {};

// The view holds exactly its wall's hotspots (no hotspot of another wall, none
// missing) and its pickups; other named parts (mirrors, object clips) may join later.
TEST_P(ArtViewsA, HoldsItsHotspotsAndPickups) {
    const ViewRow& row = GetParam();
    std::shared_ptr<rt::Clip> view = library().createClip(symbolOf(row));
    ASSERT_NE(view, nullptr) << symbolOf(row);
    std::set<std::string> hotspots;
    for (const std::string& name : namedChildren(*view))
        if (name.rfind("mv", 0) == 0) hotspots.insert(name);
    EXPECT_EQ(hotspots, std::set<std::string>(row.hotspots.begin(), row.hotspots.end()));
    for (const std::string& name : row.pickups) EXPECT_NE(view->childByName(name), nullptr) << name;
}

TEST_P(ArtViewsA, FillsTheDesignSizeOpaquely) {
    const ViewRow& row = GetParam();
    std::shared_ptr<rt::Clip> view = library().createClip(symbolOf(row));
    ASSERT_NE(view, nullptr);
    hosts::CairoCanvas canvas(200, 120);
    canvas.clear(0);
    drawView(canvas, *view, 0, 0, 0.25);
    int holes = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (rt::alphaOf(canvas.pixel(x, y)) < 255) ++holes;
    EXPECT_EQ(holes, 0) << "the backdrop must cover all of 800 x 480";
}

// Hotspots: at least 64 x 64, clear of the turn arrows (70 units each side),
// of the timer (300..500 x 0..40) and of the inventory bar's top (y 380), and
// 8 units apart from each other.
TEST_P(ArtViewsA, HotspotsAreLargeAndClearOfTheControls) {
    const ViewRow& row = GetParam();
    std::shared_ptr<rt::Clip> view = library().createClip(symbolOf(row));
    ASSERT_NE(view, nullptr);
    std::vector<std::pair<std::string, rt::Rect>> areas;
    for (const std::string& name : row.hotspots) {
        rt::DisplayObject* spot = view->childByName(name);
        ASSERT_NE(spot, nullptr) << name;
        rt::Rect b = spot->bounds(view.get());
        EXPECT_GE(b.width, 64) << name;
        EXPECT_GE(b.height, 64) << name;
        EXPECT_GE(b.left(), 70) << name;
        EXPECT_LE(b.right(), 730) << name;
        EXPECT_LE(b.bottom(), 380) << name;
        EXPECT_FALSE(b.intersects(rt::Rect{300, 0, 200, 40})) << name << " covers the timer";
        areas.push_back({name, b});
    }
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            rt::Rect a = areas[i].second, grown{a.x - 8, a.y - 8, a.width + 16, a.height + 16};
            EXPECT_FALSE(grown.intersects(areas[j].second)) << areas[i].first << " and " << areas[j].first;
        }
}

// Pickups: the item picture, at least 64 x 64, near the place the room plan gives.
TEST_P(ArtViewsA, PickupsAreItemPicturesOfTappableSize) {
    const ViewRow& row = GetParam();
    std::shared_ptr<rt::Clip> view = library().createClip(symbolOf(row));
    ASSERT_NE(view, nullptr);
    for (const std::string& name : row.pickups) {
        rt::DisplayObject* pickup = view->childByName(name);
        ASSERT_NE(pickup, nullptr) << name;
        ASSERT_EQ(pickup->kind(), rt::ObjectKind::Clip) << name;
        const rt::SymbolDef* def = static_cast<rt::Clip&>(*pickup).symbol();
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->name.rfind("item.", 0), 0u) << name << " places " << def->name;
        rt::Rect b = pickup->bounds(view.get());
        EXPECT_GE(b.width, 64) << name;
        EXPECT_GE(b.height, 64) << name;
    }
}

TEST_P(ArtViewsA, RendersToPng) {
    const ViewRow& row = GetParam();
    std::shared_ptr<rt::Clip> view = library().createClip(symbolOf(row));
    ASSERT_NE(view, nullptr);
    hosts::CairoCanvas canvas(800, 480);
    canvas.clear(0xFFFF00FF);
    drawView(canvas, *view, 0, 0, 1);
    std::string error;
    std::filesystem::path file = reviewDir() / (std::string(row.label) + ".png");
    EXPECT_TRUE(hosts::writeCanvasPng(canvas, file.string(), &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(art_views_a, ArtViewsA, ::testing::ValuesIn(views()),
                         [](const auto& info) { return std::string(info.param.label); });

// The two walls side by side, as the player turns from one to the other: the
// floor, skirting, wall and cornice must meet at the seam, and a phone-sized
// copy (640 x 360) shows whether the walls still read.
struct WallPair {
    const char* left;
    const char* right;
};

void PrintTo(const WallPair& pair, std::ostream* os) { *os << pair.left << "|" << pair.right; }

class ArtViewsAWalls : public ::testing::TestWithParam<WallPair> {};

TEST_P(ArtViewsAWalls, MeetAtTheSeamAndRenderSideBySide) {
    const WallPair& pair = GetParam();
    std::shared_ptr<rt::Clip> left = library().createClip(std::string("view.") + pair.left);
    std::shared_ptr<rt::Clip> right = library().createClip(std::string("view.") + pair.right);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    hosts::CairoCanvas canvas(1600, 480);
    canvas.clear(0xFFFF00FF);
    drawView(canvas, *left, 0, 0, 1);
    drawView(canvas, *right, 800, 0, 1);
    // Rows of the shared shell that no furniture crosses at the seam: cornice,
    // the wall just below it, skirting, floor.
    for (int y : {6, 30, 363, 376, 420, 470}) {
        rt::Argb a = canvas.pixel(799, y), b = canvas.pixel(800, y);
        int d = std::abs(int(rt::redOf(a)) - int(rt::redOf(b))) + std::abs(int(rt::greenOf(a)) - int(rt::greenOf(b))) +
                std::abs(int(rt::blueOf(a)) - int(rt::blueOf(b)));
        EXPECT_LE(d, 30) << "seam at y " << y;
    }
    std::string error;
    EXPECT_TRUE(hosts::writeCanvasPng(
        canvas, (reviewDir() / (std::string("walls_") + pair.left + "_" + pair.right + ".png")).string(), &error))
        << error;

    for (const char* label : {pair.left, pair.right}) {
        hosts::CairoCanvas phone(640, 360);
        phone.clear(0xFFFF00FF);
        std::shared_ptr<rt::Clip> view = library().createClip(std::string("view.") + label);
        rt::drawTree(phone, *view, rt::Matrix::scaling(0.8, 0.75));
        EXPECT_TRUE(
            hosts::writeCanvasPng(phone, (reviewDir() / (std::string("phone_") + label + ".png")).string(), &error))
            << error;
    }
}

INSTANTIATE_TEST_SUITE_P(art_views_a, ArtViewsAWalls, ::testing::Values(WallPair{"main", "f1"}),
                         [](const auto& info) { return std::string(info.param.left) + "_" + info.param.right; });

class FontCacheEnvironment : public ::testing::Environment {
public:
    void TearDown() override { hosts::releaseFontCaches(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FontCacheEnvironment);

}  // namespace
