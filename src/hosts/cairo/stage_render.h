// Drawing a whole stage onto a Cairo canvas, and PNG snapshots of it.
#pragma once

#include <string>

#include "hosts/cairo/cairo_canvas.h"
#include "runtime/stage.h"

namespace hosts {

// The stage's colour where nothing is drawn.
constexpr rt::Argb kStageBackground = 0xFFFFFFFF;

// Clears the canvas and draws the stage's tree stretched over the whole canvas.
void renderStage(const rt::Stage& stage, CairoCanvas& canvas, rt::Argb background = kStageBackground);

// Draws the stage at `scale` (the PNG is width*scale x height*scale pixels)
// and writes it to `path`. On failure returns false and says why in `error`.
bool writeStagePng(const rt::Stage& stage, const std::string& path, double scale, std::string* error);

// Writes what the canvas holds to `path` as PNG.
bool writeCanvasPng(const CairoCanvas& canvas, const std::string& path, std::string* error);

}  // namespace hosts
