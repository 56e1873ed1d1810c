// The compact form in which the art importer writes symbols: constant tables
// stored column by column (each field of a row in an array of its own, which
// compresses far better than rows of mixed fields), each symbol turned into
// a SymbolDef when it is first used. Where a row's data starts (its first
// point, verb, stop, layer, key or label) is not stored: the loader walks the
// rows once, counting, and keeps those starts. Generated code fills a Tables
// value and calls load(); nothing here parses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/symbol.h"

namespace art::tables {

// Path points are fixed point at 1/16 unit, each stored as its difference from
// the point stored before it (the table's first from (0, 0)), zigzag-coded
// into 16 bits (0, -1, 1, -2, ... as 0, 1, 2, 3, ...). The `count` values of
// x and of y sit in four byte planes: x low bytes, y low bytes, x high bytes,
// y high bytes; so bytes[count * plane + i].
inline constexpr int kPointsPerUnit = 16;

struct Points {
    const std::uint8_t* bytes;
    std::size_t count;
};

struct Stops {
    const float* offsets;
    const std::uint32_t* colors;  // 0xAARRGGBB
};

// The numbers of a gradient, in the order they are stored: numbers[count * field + i].
enum GradientField { kX1, kY1, kX2, kY2, kR, kA, kB, kC, kD, kTx, kTy, kGradientFields };

struct Gradients {
    const std::uint8_t* kinds;       // rt::GradientKind
    const std::uint8_t* stopCounts;  // each gradient's stops follow the previous one's
    const float* numbers;            // GradientField columns; a..ty are rt::Gradient::transform
    std::size_t count;
};

enum LayerFlags : std::uint8_t {
    kFilled = 1,
    kStroked = 2,
    kEvenOdd = 4,
    kFillGradient = 8,     // `fill` is a gradient index, not a colour
    kStrokeGradient = 16,  // `stroke` is a gradient index, not a colour
};

// A layer whose path is an earlier layer's moved elsewhere stores only its first
// point: `repeats` is that earlier layer's index + 1 (0: the layer has its own
// points and verbs).
struct Layers {
    const std::uint16_t* verbCounts;
    const std::uint16_t* repeats;
    const std::uint8_t* flags;
    const std::uint8_t* strokeStyles;  // rt::LineJoin | rt::LineCap << 4
    const std::uint32_t* fills;
    const std::uint32_t* strokes;
    const float* strokeWidths;
    const float* miterLimits;
    const float* opacities;
};

enum KeyFlags : std::uint8_t { kVisible = 1, kTweened = 2 };

// Keys are few and game code reads positions back, so they keep full precision.
enum KeyField { kKeyX, kKeyY, kKeyScaleX, kKeyScaleY, kKeyRotation, kKeyAlpha, kKeyFields };

struct Keys {
    const std::uint16_t* frames;
    const std::uint8_t* eases;  // rt::Ease
    const std::uint8_t* flags;
    const double* numbers;  // KeyField columns: numbers[count * field + i]
    std::size_t count;
};

struct Placements {
    const char* const* instanceNames;
    const char* const* symbols;
    const std::uint16_t* from;
    const std::uint16_t* to;
    const std::uint16_t* keyCounts;
};

struct Labels {
    const char* const* names;
    const std::uint16_t* frames;
};

struct Symbols {
    const char* const* names;
    const std::uint8_t* kinds;  // rt::SymbolKind: Clip or Shape
    const std::uint16_t* frameCounts;
    const std::uint16_t* counts;  // placements of a clip, layers of a shape
    const std::uint16_t* labelCounts;
    std::size_t count;
};

struct Tables {
    Points points;
    const std::uint8_t* verbs;  // rt::PathVerb
    Stops stops;
    Gradients gradients;
    Layers layers;
    Keys keys;
    Placements placements;
    Labels labels;
    Symbols symbols;
};

// Adds every symbol of the tables to `library`, each built on first use.
// `storage` is kept with them, for tables that point into memory of their own
// (an art pack's) rather than into constant data.
void load(rt::SymbolLibrary& library, const Tables& tables, std::shared_ptr<const void> storage = nullptr);

}  // namespace art::tables
