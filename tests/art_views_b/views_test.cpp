// The views of the walls f2 and f3 and their close-ups: each one a finished,
// opaque 800 x 480 picture whose tap areas and pickups are where the play
// screen looks for them, out of the way of its arrows, timer and bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "runtime/render.h"
#include "view_render.h"
#include "view_table.h"

namespace viewsb {
namespace {

// Layout of the play screen over a wall view, in design units.
constexpr double kArrowMargin = 70;          // the turn arrows cover the left and right 70 units
constexpr double kBarTop = 380;              // the inventory bar covers y 380..480
constexpr rt::Rect kTimer{300, 0, 200, 56};  // the timer's plate, with room round it
constexpr double kMinTapSize = 64;
constexpr double kControlGap = 8;

bool overlaps(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

rt::Rect grown(const rt::Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

int channelDistance(rt::Argb p, rt::Argb q) {
    return std::abs(int(rt::redOf(p)) - int(rt::redOf(q))) + std::abs(int(rt::greenOf(p)) - int(rt::greenOf(q))) +
           std::abs(int(rt::blueOf(p)) - int(rt::blueOf(q)));
}

class EachView : public ::testing::TestWithParam<ViewRow> {};

TEST_P(EachView, IsAnOpaquePictureOfTheDesignSize) {
    const ViewRow& row = GetParam();
    const rt::SymbolDef* def = artLibrary().find("view." + row.label);
    ASSERT_NE(def, nullptr) << "view." << row.label;
    EXPECT_EQ(def->frameCount, 1);
    auto canvas = renderView(row.label);
    int holes = 0;
    for (int y = 0; y < canvas->height(); ++y)
        for (int x = 0; x < canvas->width(); ++x)
            if (rt::alphaOf(canvas->pixel(x, y)) < 255) ++holes;
    EXPECT_EQ(holes, 0) << "pixels the backdrop leaves uncovered";
    savePng(*canvas, "view_" + row.label);
}

// Nothing spills past the view's edges, where the neighbouring view or the
// page around the stage would show it; only half an outline drawn along an
// edge may stick out.
TEST_P(EachView, StaysInsideTheDesignSize) {
    constexpr double kOutlineSlack = 2;
    auto view = createView(GetParam().label);
    rt::Rect b = view->bounds(view.get());
    EXPECT_GE(b.x, -kOutlineSlack);
    EXPECT_GE(b.y, -kOutlineSlack);
    EXPECT_LE(b.x + b.width, kViewWidth + kOutlineSlack);
    EXPECT_LE(b.y + b.height, kViewHeight + kOutlineSlack);
}

TEST_P(EachView, HoldsItsPartsAtTapSize) {
    const ViewRow& row = GetParam();
    auto view = createView(row.label);
    for (const std::string& name : row.parts) {
        rt::DisplayObject* part = view->childByName(name);
        ASSERT_NE(part, nullptr) << row.label << "." << name;
        rt::Rect b = part->bounds(view.get());
        EXPECT_GE(b.width, kMinTapSize) << row.label << "." << name;
        EXPECT_GE(b.height, kMinTapSize) << row.label << "." << name;
    }
}

INSTANTIATE_TEST_SUITE_P(art_views_b, EachView, ::testing::ValuesIn(viewTable()),
                         [](const ::testing::TestParamInfo<ViewRow>& info) { return info.param.label; });

class WallView : public ::testing::TestWithParam<ViewRow> {};

TEST_P(WallView, HotspotsAreInvisible) {
    const ViewRow& row = GetParam();
    auto view = createView(row.label);
    for (const std::string& name : row.parts) {
        rt::DisplayObject* spot = view->childByName(name);
        ASSERT_NE(spot, nullptr) << name;
        hosts::CairoCanvas canvas(kViewWidth, kViewHeight);
        canvas.clear(0);
        drawAt(canvas, *spot, 0, 0, 1);
        int shown = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (rt::alphaOf(canvas.pixel(x, y)) > 0) ++shown;
        EXPECT_EQ(shown, 0) << name << " draws something";
    }
}

TEST_P(WallView, HotspotsKeepClearOfArrowsTimerAndBar) {
    const ViewRow& row = GetParam();
    auto view = createView(row.label);
    for (const std::string& name : row.parts) {
        rt::DisplayObject* spot = view->childByName(name);
        ASSERT_NE(spot, nullptr) << name;
        rt::Rect b = spot->bounds(view.get());
        EXPECT_GE(b.x, kArrowMargin) << name;
        EXPECT_LE(b.x + b.width, kViewWidth - kArrowMargin) << name;
        EXPECT_GE(b.y, 0) << name;
        EXPECT_LE(b.y + b.height, kBarTop) << name;
        EXPECT_FALSE(overlaps(b, kTimer)) << name;
    }
}

TEST_P(WallView, HotspotsStandApart) {
    const ViewRow& row = GetParam();
    auto view = createView(row.label);
    for (size_t i = 0; i < row.parts.size(); ++i)
        for (size_t j = i + 1; j < row.parts.size(); ++j) {
            rt::DisplayObject* a = view->childByName(row.parts[i]);
            rt::DisplayObject* b = view->childByName(row.parts[j]);
            ASSERT_TRUE(a && b);
            EXPECT_FALSE(
                overlaps(grown(a->bounds(view.get()), kControlGap / 2), grown(b->bounds(view.get()), kControlGap / 2)))
                << row.parts[i] << " and " << row.parts[j];
        }
}

// Each tap area lies over furniture: most of its pixels differ from the bare
// wall or floor of the same row, as seen at the view's left edge.
TEST_P(WallView, HotspotsCoverFurniture) {
    const ViewRow& row = GetParam();
    auto view = createView(row.label);
    auto canvas = renderView(row.label);
    for (const std::string& name : row.parts) {
        rt::DisplayObject* spot = view->childByName(name);
        ASSERT_NE(spot, nullptr) << name;
        rt::Rect b = spot->bounds(view.get());
        int drawn = 0, all = 0;
        for (int y = int(b.y); y < int(b.y + b.height); ++y) {
            rt::Argb bare = canvas->pixel(2, y);
            for (int x = int(b.x); x < int(b.x + b.width); ++x, ++all)
                if (channelDistance(canvas->pixel(x, y), bare) > 30) ++drawn;
        }
        EXPECT_GT(drawn, all / 2) << name << " covers mostly bare wall";
    }
}

std::vector<ViewRow> walls() {
    std::vector<ViewRow> out;
    for (const auto& r : viewTable())
        if (r.wall) out.push_back(r);
    return out;
}

INSTANTIATE_TEST_SUITE_P(art_views_b, WallView, ::testing::ValuesIn(walls()),
                         [](const ::testing::TestParamInfo<ViewRow>& info) { return info.param.label; });

TEST(art_views_b, Box2IsTheItemPictureOnTheRugClearOfTheDownArrow) {
    auto view = createView("f24");
    rt::DisplayObject* box = view->childByName("box2");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->kind(), rt::ObjectKind::Clip);
    const rt::SymbolDef* symbol = static_cast<rt::Clip*>(box)->symbol();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->name, "item.Box2");
    rt::Rect b = box->bounds(view.get());
    EXPECT_NEAR(b.x + b.width / 2, 400, 24);
    EXPECT_NEAR(b.y + b.height / 2, 250, 24) << "above the play screen's down arrow";
}

// Turning from f2 to f3 the wall, cornice, skirting and floor carry on: the
// two edges that meet show the same colours row by row.
TEST(art_views_b, F2AndF3MeetWithoutASeam) {
    auto left = renderView("f2");
    auto right = renderView("f3");
    int differing = 0;
    for (int y = 0; y < kViewHeight; ++y)
        if (channelDistance(left->pixel(kViewWidth - 1, y), right->pixel(0, y)) > 12) ++differing;
    EXPECT_EQ(differing, 0);

    hosts::CairoCanvas pair(2 * kViewWidth, kViewHeight);
    pair.clear(0);
    drawAt(pair, *createView("f2"), 0, 0, 1);
    drawAt(pair, *createView("f3"), kViewWidth, 0, 1);
    savePng(pair, "walls_f2_f3");
}

// Pictures to look at, not checks: the four walls in a row (those drawn so
// far), the two walls at the smallest common phone size (640 x 360 px), and
// every view of this set on one sheet.
TEST(art_views_b, WritesTheSheets) {
    const char* row[] = {"main", "f1", "f2", "f3"};
    hosts::CairoCanvas room(4 * kViewWidth / 2, kViewHeight / 2);
    room.clear(0xFF808080);
    for (int i = 0; i < 4; ++i)
        if (artLibrary().has(std::string("view.") + row[i]))
            drawAt(room, *createView(row[i]), i * kViewWidth / 2, 0, 0.5);
    EXPECT_FALSE(savePng(room, "room_walls").empty());

    for (const char* label : {"f2", "f3"}) {
        hosts::CairoCanvas phone(640, 360);
        phone.clear(0);
        rt::drawTree(phone, *createView(label), rt::Matrix::scaling(640.0 / kViewWidth, 360.0 / kViewHeight));
        EXPECT_FALSE(savePng(phone, std::string("phone_") + label).empty());
    }

    const int columns = 4, cellW = kViewWidth / 2, cellH = kViewHeight / 2;
    const auto& views = viewTable();
    const int rows = int((views.size() + columns - 1) / columns);
    hosts::CairoCanvas sheet(columns * (cellW + 8), rows * (cellH + 8));
    sheet.clear(0xFF404040);
    for (size_t i = 0; i < views.size(); ++i)
        drawAt(sheet, *createView(views[i].label), double(i % columns) * (cellW + 8) + 4,
               double(i / columns) * (cellH + 8) + 4, 0.5);
    EXPECT_FALSE(savePng(sheet, "sheet").empty());
}

}  // namespace
}  // namespace viewsb
