/*
 * Draws item icons from one shared symbol library and measures the resulting pixels. A clip is
 * created from the library, set to a frame and drawn about a given centre; the two counting
 * functions then read finished canvases. The library is filled on first use and only read
 * afterwards.
 */
#include "icon_render.h"

#include <cstdlib>

#include "art/symbols/symbols.h"
#include "runtime/render.h"

namespace itemtest {

const rt::SymbolLibrary& artLibrary() {
    static const rt::SymbolLibrary library = [] {
        rt::SymbolLibrary l;
        art::defineSymbols(l);
        return l;
    }();
    return library;
}

void drawAt(hosts::CairoCanvas& canvas, const rt::Clip& clip, double cx, double cy, double scale) {
    // The scaling applies first, then the move: with scale 2 and cx 100, a point at x 10 lands at
    // 120.
    rt::drawTree(canvas, clip, rt::Matrix::translation(cx, cy) * rt::Matrix::scaling(scale, scale));
}

std::unique_ptr<hosts::CairoCanvas> renderIcon(const std::string& item, int frame, double pixelsPerUnit) {
    const int size = int(kSlot * pixelsPerUnit);
    auto canvas = std::make_unique<hosts::CairoCanvas>(size, size);
    canvas->clear(0);
    std::shared_ptr<rt::Clip> clip = artLibrary().createClip("item." + item);
    clip->gotoAndStop(frame);
    drawAt(*canvas, *clip, size / 2.0, size / 2.0, pixelsPerUnit);
    return canvas;
}

// Loops over the size of a, so b must be at least as large.
int differingPixels(const hosts::CairoCanvas& a, const hosts::CairoCanvas& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            rt::Argb p = a.pixel(x, y), q = b.pixel(x, y);
            int da = std::abs(int(rt::alphaOf(p)) - int(rt::alphaOf(q)));
            int dc = std::abs(int(rt::redOf(p)) - int(rt::redOf(q))) +
                     std::abs(int(rt::greenOf(p)) - int(rt::greenOf(q))) +
                     std::abs(int(rt::blueOf(p)) - int(rt::blueOf(q)));
            // Colour counts only where both pixels are mostly opaque; otherwise only a large alpha
            // difference does, which keeps soft edges out.
            bool bothShown = rt::alphaOf(p) > 128 && rt::alphaOf(q) > 128;
            if (da > 128 || (bothShown && dc > 90)) ++count;
        }
    return count;
}

HueCounts countHues(const hosts::CairoCanvas& canvas) {
    HueCounts h;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            rt::Argb p = canvas.pixel(x, y);
            if (rt::alphaOf(p) < 200) continue;
            int r = int(rt::redOf(p)), g = int(rt::greenOf(p)), b = int(rt::blueOf(p));
            // The three conditions exclude each other, so a pixel raises at most one count.
            if (b > r + 50 && b > g + 10) ++h.blue;
            if (g > r + 40 && g > b + 30) ++h.green;
            if (r > 120 && r > 2 * g && r > 2 * b) ++h.red;
        }
    return h;
}

}  // namespace itemtest
