// Drawing a view symbol into a canvas of its design size (or a multiple).
#pragma once

#include <memory>
#include <string>

#include "hosts/cairo/cairo_canvas.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"

namespace viewsb {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 480;

// The art library, filled once for the whole test binary.
const rt::SymbolLibrary& artLibrary();

// A fresh instance of view.<label>.
std::shared_ptr<rt::Clip> createView(const std::string& label);

// Draws `object` into `canvas` with its parent's (0, 0) at (x, y), `scale` pixels per unit.
void drawAt(hosts::CairoCanvas& canvas, const rt::DisplayObject& object, double x, double y, double scale);

// The view drawn alone, `scale` pixels per unit, over a transparent background.
std::unique_ptr<hosts::CairoCanvas> renderView(const std::string& label, double scale = 1);

// Writes the canvas to <review dir>/<name>.png; returns the path, or "" (and a test failure) on error.
std::string savePng(const hosts::CairoCanvas& canvas, const std::string& name);

}  // namespace viewsb
