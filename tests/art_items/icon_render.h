// Drawing one frame of an item icon into a transparent square, as the
// inventory slot shows it: the icon's (0, 0) at the centre, 100 units across.
#pragma once

#include <memory>
#include <string>

#include "hosts/cairo/cairo_canvas.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"

namespace itemtest {

constexpr double kSlot = 100;

// The art library, filled once for the whole test binary.
const rt::SymbolLibrary& artLibrary();

// The icon at `frame`, drawn `pixelsPerUnit` times the slot size.
std::unique_ptr<hosts::CairoCanvas> renderIcon(const std::string& item, int frame, double pixelsPerUnit = 1);

// Draws `clip` at its current frame with its (0, 0) at (cx, cy), `scale` pixels per unit.
void drawAt(hosts::CairoCanvas& canvas, const rt::Clip& clip, double cx, double cy, double scale);

// Pixels whose colour (or presence) differs clearly between two canvases of one size.
int differingPixels(const hosts::CairoCanvas& a, const hosts::CairoCanvas& b);

// Counts of clearly coloured, mostly opaque pixels.
struct HueCounts {
    int blue = 0, green = 0, red = 0;
};
HueCounts countHues(const hosts::CairoCanvas& canvas);

}  // namespace itemtest
