// Contact sheets of the item icons, to look at: every icon and state frame
// large with its slot outlined, and the icons at phone size on a bar.
// Written to <build>/review/art_items/ (single frames in icons/).
#include <gtest/gtest.h>

#include <filesystem>

#include "hosts/cairo/stage_render.h"
#include "icon_render.h"
#include "item_table.h"

namespace itemtest {
namespace {

constexpr rt::Argb kSheet = 0xFF4A3A2E;
constexpr rt::Argb kCell = 0xFFF4E8CF;
constexpr rt::Argb kBar = 0xFF6B4A30;
// Half-transparent (alpha 0x80), so the cell colour shows through the outline.
constexpr rt::Argb kSlotLine = 0x802F8FA0;

struct Cell {
    std::string item;
    int frame;
};

// One cell for each frame, numbered from 1 as gotoAndStop expects. The present table gives 37: 26
// items with one frame, three with two and the Beaker with five.
std::vector<Cell> everyFrame() {
    std::vector<Cell> cells;
    for (const ItemRow& row : itemTable())
        for (int f = 1; f <= row.frames; ++f) cells.push_back({row.item, f});
    return cells;
}

rt::Path box(double x, double y, double w, double h) { return rt::Path().rect(x, y, w, h); }

std::string sheetPath(const std::string& name) {
    // Does nothing when the directory exists, so each test can run alone and in any order.
    // Subdirectories such as icons are left to the caller.
    std::filesystem::create_directories(ART_ITEMS_SHEET_DIR);
    return std::string(ART_ITEMS_SHEET_DIR) + "/" + name;
}

void writeAndCheck(const hosts::CairoCanvas& canvas, const std::string& path) {
    std::string error;
    // A failed write returns from this helper only, which skips the size check; the calling test
    // carries on with its next picture.
    ASSERT_TRUE(hosts::writeCanvasPng(canvas, path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST(ItemSheet, LargeWithSlotOutlines) {
    const std::vector<Cell> cells = everyFrame();
    const int columns = 8, scale = 2, art = int(kSlot) * scale, caption = 22, pad = 8;
    // Rounds up so a partly filled last row gets its space: 37 cells in 8 columns give 44 / 8 = 5
    // rows.
    const int rows = int(cells.size() + columns - 1) / columns;
    hosts::CairoCanvas canvas(columns * (art + pad) + pad, rows * (art + caption + pad) + pad);
    ASSERT_TRUE(canvas.ok());
    canvas.clear(kSheet);
    rt::TextStyle text;
    text.size = 13;
    text.color = kCell;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cell 9 lands in column 1, row 1: x = 8 + 208 = 216 and y = 8 + 230 = 238. The row needs
        // the integer division i / columns before the conversion to double.
        const double x = pad + double(i % columns) * (art + pad);
        const double y = pad + double(i / columns) * (art + caption + pad);
        // The slot and its outline are laid out in sheet pixels, so the transform is reset before
        // them, and again after the icon for the caption.
        canvas.setTransform({});
        canvas.fillPath(box(x, y, art, art), rt::Paint::solid(kCell), rt::FillRule::NonZero);
        rt::StrokeStyle thin;
        thin.width = 1;
        // The half-pixel inset puts the 1 px line on whole pixels; on the edge itself it would
        // smear over two.
        canvas.strokePath(box(x + 0.5, y + 0.5, art - 1, art - 1), rt::Paint::solid(kSlotLine), thin);
        std::shared_ptr<rt::Clip> clip = artLibrary().createClip(symbolOf(cells[i].item));
        // Must come before drawAt, which draws the clip at its current frame.
        clip->gotoAndStop(cells[i].frame);
        drawAt(canvas, *clip, x + art / 2.0, y + art / 2.0, scale);
        canvas.setTransform({});
        // Only clips with several frames get a frame number, so single-frame icons are captioned
        // with the bare item name.
        std::string name = cells[i].item + (clip->totalFrames() > 1 ? "  frame " + std::to_string(cells[i].frame) : "");
        canvas.fillText(name, x + 2, y + art + 16, text);
    }
    writeAndCheck(canvas, sheetPath("items_large.png"));
}

// Each frame alone, three times the slot size, to look at the details.
TEST(ItemSheet, EachFrameAlone) {
    // sheetPath creates only the sheet directory, so the folder for the single frames has to exist
    // before the first write.
    std::filesystem::create_directories(std::string(ART_ITEMS_SHEET_DIR) + "/icons");
    for (const Cell& cell : everyFrame()) {
        SCOPED_TRACE(cell.item);
        std::unique_ptr<hosts::CairoCanvas> art = renderIcon(cell.item, cell.frame, 3);
        hosts::CairoCanvas canvas(art->width(), art->height());
        canvas.clear(kCell);
        // The icon was rendered on a transparent canvas; painting it over the cell colour gives
        // the file a solid background. Both canvases have the same size, so it goes in at (0, 0).
        cairo_set_source_surface(canvas.context(), art->surface(), 0, 0);
        cairo_paint(canvas.context());
        writeAndCheck(canvas, sheetPath("icons/" + cell.item + "_" + std::to_string(cell.frame) + ".png"));
    }
}

// The four wood pieces joined into their medallion, twice the slot size.
TEST(ItemSheet, WoodPiecesJoined) {
    const double scale = 2;
    // The disc plus a margin of 10 units on each side: 2 * 90 * 2 = 360 px.
    const int size = int(2 * (kMedallionRadius + 10) * scale);
    hosts::CairoCanvas canvas(size, size);
    ASSERT_TRUE(canvas.ok());
    canvas.clear(kCell);
    for (const WoodQuarter& q : woodQuarters()) {
        std::shared_ptr<rt::Clip> clip = artLibrary().createClip(symbolOf(q.item));
        // The offsets are in icon units and must be scaled like the drawing, or the quarters would
        // overlap: Wood1 has its centre at 180 - 40 * 2 = 100 on both axes.
        drawAt(canvas, *clip, size / 2.0 + q.dx * scale, size / 2.0 + q.dy * scale, scale);
    }
    writeAndCheck(canvas, sheetPath("woods_joined.png"));
}

// The slot at 80 px, about its size on a small phone.
TEST(ItemSheet, PhoneSizeOnTheBar) {
    const std::vector<Cell> cells = everyFrame();
    const double slot = 80;
    const int columns = 10, pad = 12;
    const int rows = int(cells.size() + columns - 1) / columns;
    hosts::CairoCanvas canvas(int(columns * slot) + 2 * pad, int(rows * slot) + 2 * pad);
    ASSERT_TRUE(canvas.ok());
    canvas.clear(kBar);
    for (size_t i = 0; i < cells.size(); ++i) {
        std::shared_ptr<rt::Clip> clip = artLibrary().createClip(symbolOf(cells[i].item));
        clip->gotoAndStop(cells[i].frame);
        // The half slot moves from a cell's corner to its centre, where the icon's origin belongs:
        // cell 12 is drawn at (12 + 2.5 * 80, 12 + 1.5 * 80) = (212, 132), at 80 / 100 = 0.8
        // pixels per unit.
        drawAt(canvas, *clip, pad + (double(i % columns) + 0.5) * slot, pad + (double(i / columns) + 0.5) * slot,
               slot / kSlot);
    }
    writeAndCheck(canvas, sheetPath("items_phone.png"));
}

}  // namespace
}  // namespace itemtest
