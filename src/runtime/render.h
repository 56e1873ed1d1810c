// Draws a display tree onto a Canvas.
#pragma once

#include "canvas.h"
#include "display_object.h"

namespace rt {

// Draws `root` and its subtree; `base` maps the root's parent coordinates
// (the stage's, for the stage root) to the canvas's device pixels.
void drawTree(Canvas& canvas, const DisplayObject& root, const Matrix& base);

}  // namespace rt
