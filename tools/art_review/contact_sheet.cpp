/*
 * Chooses which symbols and frames to review and draws them as a captioned grid in one PNG.
 * reviewedSymbols picks the names and labelledFrames the frames of one symbol, from which a caller
 * can make the SheetEntry rows. writeContactSheet first assigns every entry a line and column,
 * since the canvas size follows from that, and then draws cell by cell. A clip is stepped from
 * frame to frame while it is drawn, so whatever depends on the current frame must be read before
 * the next step.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <memory>

#include "hosts/cairo/cairo_canvas.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/clip.h"
#include "runtime/render.h"

namespace review {

namespace {

constexpr int kCellWidth = 260;
constexpr int kArtHeight = 170;
constexpr int kCaptionHeight = 36;
constexpr int kPad = 10;
constexpr size_t kColumns = 6;
constexpr rt::Argb kSheet = 0xFF4A3A2E;           // dark warm grey between cells
constexpr rt::Argb kCellBackground = 0xFFF4E8CF;  // the cream of the walls
constexpr rt::Argb kCaption = 0xFFF4E8CF;
constexpr rt::Argb kPartOutline = 0xCC2F8FA0;

rt::Path rectPath(const rt::Rect& r) { return rt::Path().rect(r.x, r.y, r.width, r.height); }

// Union of the clip's bounds over the frames shown, so that every cell of a
// row uses the same scale and the motion can be compared.
rt::Rect rowBounds(rt::Clip& clip, const std::vector<int>& frames) {
    // Moves the clip as it measures, leaving it on the last frame listed, so callers must select
    // their frame again.
    rt::Rect all;
    for (int f : frames) {
        clip.gotoAndStop(f);
        all = all.united(clip.bounds(&clip));
    }
    return all;
}

}  // namespace

std::vector<std::string> reviewedSymbols(const rt::SymbolLibrary& library) {
    std::vector<std::string> out;
    for (const std::string& name : library.names()) {
        const rt::SymbolDef* def = library.find(name);
        // Leaves out symbols that are not clips and names containing a colon.
        if (!def || def->kind != rt::SymbolKind::Clip || name.find(':') != std::string::npos) continue;
        size_t dot = name.rfind('.');
        bool part = false;
        // Tries each shorter dotted prefix, so "a.b.c" counts as a part if "a.b" or "a" is in the
        // library. A missing middle level does not hide the outer one.
        while (dot != std::string::npos && !part) {
            part = library.has(name.substr(0, dot));
            // The test for 0 keeps dot - 1 from wrapping round to the largest size_t, which would
            // search the whole name again.
            dot = dot == 0 ? std::string::npos : name.rfind('.', dot - 1);
        }
        if (!part) out.push_back(name);
    }
    return out;
}

std::vector<int> labelledFrames(const rt::SymbolDef& def) {
    std::vector<int> frames;
    // Two labels on the same frame give that frame twice, as duplicates are kept. Sorting puts the
    // frames in timeline order instead of label order.
    for (const auto& [label, frame] : def.labels) frames.push_back(frame);
    std::sort(frames.begin(), frames.end());
    if (frames.empty()) frames.push_back(1);
    return frames;
}

bool writeContactSheet(const rt::SymbolLibrary& library, const std::vector<SheetEntry>& rows,
                       const std::string& pngPath, std::string* error) {
    // Cells flow left to right; a symbol's frames stay together on one line
    // when they fit, so that its states can be compared side by side.
    size_t columns = kColumns;
    // Widening to the longest entry guarantees that any entry fits on a line of its own. A lone
    // entry gets a sheet exactly as wide as its frames.
    for (const SheetEntry& r : rows) columns = std::max(columns, r.frames.size());
    if (rows.size() == 1) columns = rows[0].frames.size();
    std::vector<std::pair<size_t, size_t>> firstCell;  // (line, column) of each entry
    size_t line = 0, column = 0;
    for (const SheetEntry& r : rows) {
        // With 6 columns, entries of 4, 3 and 2 frames start at (0, 0), (1, 0) and (1, 3): 4 + 3
        // is too many for the first line, 3 + 2 fits on the second.
        if (column + r.frames.size() > columns) {
            ++line;
            column = 0;
        }
        firstCell.emplace_back(line, column);
        column += r.frames.size();
    }
    const size_t lines = rows.empty() ? 1 : line + 1;
    const int cellHeight = kArtHeight + kCaptionHeight;
    // The extra pad closes the right and bottom edges: 6 columns give 6 * 270 + 10 = 1630 pixels,
    // and 2 lines give 2 * 216 + 10 = 442.
    const int width = int(columns) * (kCellWidth + kPad) + kPad;
    const int height = int(lines) * (cellHeight + kPad) + kPad;
    hosts::CairoCanvas canvas(width, height);
    if (!canvas.ok()) {
        if (error) *error = "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " sheet";
        return false;
    }
    canvas.clear(kSheet);
    rt::TextStyle title;
    title.size = 13;
    title.bold = true;
    title.color = kCaption;
    rt::TextStyle sub = title;
    sub.bold = false;
    sub.size = 11;
    rt::TextStyle partName = sub;
    partName.size = 9;
    // Sets full alpha, so the small names are drawn solid while the outlines stay translucent.
    partName.color = kPartOutline | 0xFF000000;

    for (size_t row = 0; row < rows.size(); ++row) {
        const SheetEntry& entry = rows[row];
        const rt::SymbolDef* def = library.find(entry.symbol);
        std::shared_ptr<rt::Clip> clip = library.createClip(entry.symbol);
        rt::Rect b = rowBounds(*clip, entry.frames);
        // Art is shrunk to fit but not enlarged. Bounds of 480x150 give min(1, 240 / 480, 150 /
        // 150) = 0.5. Empty bounds are handled apart to avoid dividing by zero.
        const double fit =
            b.isEmpty() ? 1
                        : std::min({1.0, (kCellWidth - 2.0 * kPad) / b.width, (kArtHeight - 2.0 * kPad) / b.height});
        for (size_t col = 0; col < entry.frames.size(); ++col) {
            const int frame = entry.frames[col];
            const double cx = kPad + double(firstCell[row].second + col) * (kCellWidth + kPad);
            const double cy = kPad + double(firstCell[row].first) * (cellHeight + kPad);
            canvas.setTransform({});
            canvas.fillPath(rectPath({cx, cy, double(kCellWidth), double(kArtHeight)}),
                            rt::Paint::solid(kCellBackground), rt::FillRule::NonZero);
            clip->gotoAndStop(frame);
            // Scaling applies first, then the shift. Subtracting fit * b.x cancels the art's own
            // origin, so it is the bounds that end up centred, wherever the symbol's zero point
            // lies.
            rt::Matrix place = rt::Matrix::translation(cx + (kCellWidth - fit * b.width) / 2 - fit * b.x,
                                                       cy + (kArtHeight - fit * b.height) / 2 - fit * b.y) *
                               rt::Matrix::scaling(fit, fit);
            // The clip set next must be undone before the captions, which lie below the art area
            // and would be cut away by it.
            canvas.save();
            canvas.setTransform({});
            canvas.clipPath(rectPath({cx, cy, double(kCellWidth), double(kArtHeight)}), rt::FillRule::NonZero);
            rt::drawTree(canvas, *clip, place);
            // Outline the named children: tap areas are invisible otherwise.
            for (const auto& child : clip->children()) {
                if (child->name().empty() || !child->visible()) continue;
                // The child's bounds are taken in the clip's space and then mapped to the sheet.
                // With the transform reset below, the outline stays 1 pixel wide at any fit.
                rt::Rect cb = place.mapRect(child->bounds(clip.get()));
                rt::StrokeStyle thin;
                thin.width = 1;
                canvas.setTransform({});
                canvas.strokePath(rectPath(cb), rt::Paint::solid(kPartOutline), thin);
                canvas.fillText(child->name(), cb.x + 2, cb.y + 10, partName);
            }
            canvas.restore();
            canvas.setTransform({});
            // Valid for this cell because the clip still stands on the frame selected above.
            std::string label = clip->currentFrameLabel();
            std::string caption = "frame " + std::to_string(frame) + (label.empty() ? "" : "  " + label) + "  of " +
                                  std::to_string(def ? def->frameCount : 1);
            canvas.fillText(entry.symbol, cx + 2, cy + kArtHeight + 15, title);
            canvas.fillText(caption, cx + 2, cy + kArtHeight + 30, sub);
        }
    }
    return hosts::writeCanvasPng(canvas, pngPath, error);
}

}  // namespace review
