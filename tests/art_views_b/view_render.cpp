/*
 * Builds view symbols by label from one shared art library and rasterises them through Cairo for
 * the tests. renderView sizes and clears a canvas, then passes a new clip to drawAt, while savePng
 * writes a finished canvas to disk.
 */
#include "view_render.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "art/symbols/symbols.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/render.h"

namespace viewsb {

const rt::SymbolLibrary& artLibrary() {
    static const rt::SymbolLibrary library = [] {
        rt::SymbolLibrary l;
        art::defineSymbols(l);
        return l;
    }();
    return library;
}

std::shared_ptr<rt::Clip> createView(const std::string& label) { return artLibrary().createClip("view." + label); }

void drawAt(hosts::CairoCanvas& canvas, const rt::DisplayObject& object, double x, double y, double scale) {
    // Scaling applies before translation, so x and y are canvas pixels and are not multiplied by
    // scale.
    rt::drawTree(canvas, object, rt::Matrix::translation(x, y) * rt::Matrix::scaling(scale, scale));
}

std::unique_ptr<hosts::CairoCanvas> renderView(const std::string& label, double scale) {
    auto canvas = std::make_unique<hosts::CairoCanvas>(int(kViewWidth * scale), int(kViewHeight * scale));
    canvas->clear(0);
    drawAt(*canvas, *createView(label), 0, 0, scale);
    return canvas;
}

std::string savePng(const hosts::CairoCanvas& canvas, const std::string& name) {
    std::filesystem::create_directories(ART_VIEWS_B_DIR);
    std::string path = std::string(ART_VIEWS_B_DIR) + "/" + name + ".png";
    std::string error;
    if (!hosts::writeCanvasPng(canvas, path, &error)) {
        // ADD_FAILURE is non-fatal: the calling test carries on with the empty path.
        ADD_FAILURE() << path << ": " << error;
        return "";
    }
    return path;
}

}  // namespace viewsb
