// Draws a display tree onto a Canvas.
#pragma once

#include "canvas.h"
#include "damage.h"
#include "display_object.h"

namespace rt {

// Draws `root` and its subtree; `base` maps the root's parent coordinates
// (the stage's, for the stage root) to the canvas's device pixels. With
// `only` (in device pixels), objects whose drawing lies wholly outside it are
// skipped: the host has clipped the canvas to it, so they would change no
// pixel. Clipping is the host's part; this only saves the work.
void drawTree(Canvas& canvas, const DisplayObject& root, const Matrix& base, const DamageRegion* only = nullptr);

}  // namespace rt
