// The compact form in which the art importer writes symbols: flat constant
// tables of numbers and names, each symbol turned into a SymbolDef when it
// is first used.
// Generated code fills a Tables value and calls load(); nothing here parses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/symbol.h"

namespace art::tables {

struct Stop {
    float offset;
    std::uint32_t color;  // 0xAARRGGBB
};

struct Gradient {
    std::uint8_t kind;  // rt::GradientKind
    float x1, y1, x2, y2, r;
    float a, b, c, d, tx, ty;  // rt::Gradient::transform
    std::uint32_t firstStop, stopCount;
};

enum LayerFlags : std::uint8_t {
    kFilled = 1,
    kStroked = 2,
    kEvenOdd = 4,
    kFillGradient = 8,     // `fill` is a gradient index, not a colour
    kStrokeGradient = 16,  // `stroke` is a gradient index, not a colour
};

struct Layer {
    std::uint32_t firstVerb, verbCount, firstPoint;  // points are (x, y) pairs
    std::uint8_t flags;
    std::uint8_t join, cap;  // rt::LineJoin, rt::LineCap
    std::uint32_t fill, stroke;
    float strokeWidth, miterLimit, opacity;
};

enum KeyFlags : std::uint8_t { kVisible = 1, kTweened = 2 };

// Keys are few and game code reads positions back, so they keep full precision.
struct Key {
    std::uint16_t frame;
    std::uint8_t ease;  // rt::Ease
    std::uint8_t flags;
    double x, y, scaleX, scaleY, rotation, alpha;
};

struct Placement {
    const char* instanceName;
    const char* symbol;
    std::uint16_t from, to;
    std::uint32_t firstKey, keyCount;
};

struct Label {
    const char* name;
    std::uint16_t frame;
};

struct Symbol {
    const char* name;
    std::uint8_t kind;  // rt::SymbolKind: Clip or Shape
    std::uint16_t frameCount;
    std::uint32_t first, count;  // placements of a clip, layers of a shape
    std::uint32_t firstLabel, labelCount;
};

struct Tables {
    const float* points;
    const std::uint8_t* verbs;  // rt::PathVerb
    const Stop* stops;
    const Gradient* gradients;
    std::size_t gradientCount;
    const Layer* layers;
    const Key* keys;
    const Placement* placements;
    const Label* labels;
    const Symbol* symbols;
    std::size_t symbolCount;
};

// Adds every symbol of the tables to `library`, to be built on first use.
void load(rt::SymbolLibrary& library, const Tables& tables);

}  // namespace art::tables
