// The command stream that one frame of drawing becomes. The C++ side records
// it into 32-bit words in wasm memory; js/draw.js plays it onto Canvas2D with
// one call per frame. Floats are stored as their IEEE bits in the same words.
// Keep the numbers in step with js/draw.js.
#pragma once

#include <cstdint>

namespace web {

enum class Op : std::uint32_t {
    End = 0,
    Save = 1,
    Restore = 2,
    Transform = 3,  // a b c d tx ty
    Alpha = 4,      // multiplies the global alpha
    // count (x y w h)*count, device pixels; first in a frame that redraws
    // only these: the page clears and clips to them instead of clearing all
    Region = 5,
    BeginPath = 10,
    MoveTo = 11,   // x y
    LineTo = 12,   // x y
    QuadTo = 13,   // cx cy x y
    CubicTo = 14,  // c1x c1y c2x c2y x y
    ClosePath = 15,
    FillSolid = 20,       // rule argb
    FillGradient = 21,    // rule gradient
    StrokeSolid = 22,     // argb width join cap miter
    StrokeGradient = 23,  // width join cap miter gradient
    Clip = 24,            // rule
    Text = 30,            // argb align x y string(css font) string(text)
    Image = 40,           // idLow idHigh width height pixelPointer
    // alpha hasGlow argb glowAlpha blurX blurY strength quality keyLow keyHigh
    // originX originY scale boundsX boundsY boundsW boundsH endWord
    BeginLayer = 50,
    EndLayer = 51,
    // Rasters of static subtrees, kept by the page until dropped:
    CacheDraw = 60,   // keyLow keyHigh tx ty: draws a kept raster moved by (tx, ty) from where it was made
    CacheBegin = 61,  // keyLow keyHigh tx ty boundsX boundsY boundsW boundsH endWord: renders, keeps and draws one
    CacheEnd = 62,
    CacheDrop = 63,   // keyLow keyHigh
};
// gradient := kind x1 y1 x2 y2 r a b c d tx ty stopCount (offset argb)*
// string   := byteLength, then the bytes padded to whole words

constexpr int kLayerHeaderWords = 18;
constexpr int kCacheHeaderWords = 9;

}  // namespace web
