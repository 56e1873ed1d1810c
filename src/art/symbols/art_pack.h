// The art tables (symbol_tables.h) as one file of bytes, for art that a host
// fetches after start-up instead of building it in: the phone build draws its
// title from built-in tables and fetches the room's while the title shows.
//
// Layout: "RART", a version byte, three zero bytes, then every column of the
// tables in kColumns order, each as its byte length (32 bits) followed by its
// cells, little-endian; text cells end with a zero byte. Counts the tables
// keep beside their columns (points, gradients, keys, symbols) follow from
// the columns' lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/symbol.h"

namespace art::pack {

inline constexpr char kMagic[4] = {'R', 'A', 'R', 'T'};
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::size_t kHeaderBytes = 8;

enum class Cell : std::uint8_t { U8, U16, U32, F32, F64, Text };

struct Column {
    const char* name;  // the generated C++ table's name too
    Cell cell;
};

inline constexpr Column kColumns[] = {
    {"kPointBytes", Cell::U8},          {"kVerbs", Cell::U8},
    {"kStopOffsets", Cell::F32},        {"kStopColors", Cell::U32},
    {"kGradientKinds", Cell::U8},       {"kGradientStopCounts", Cell::U8},
    {"kGradientNumbers", Cell::F32},    {"kLayerVerbCounts", Cell::U16},
    {"kLayerRepeats", Cell::U16},       {"kLayerFlags", Cell::U8},
    {"kLayerStrokeStyles", Cell::U8},   {"kLayerFills", Cell::U32},
    {"kLayerStrokes", Cell::U32},       {"kLayerStrokeWidths", Cell::F32},
    {"kLayerMiterLimits", Cell::F32},   {"kLayerOpacities", Cell::F32},
    {"kKeyFrames", Cell::U16},          {"kKeyEases", Cell::U8},
    {"kKeyFlags", Cell::U8},            {"kKeyNumbers", Cell::F64},
    {"kPlacementNames", Cell::Text},    {"kPlacementSymbols", Cell::Text},
    {"kPlacementFrom", Cell::U16},      {"kPlacementTo", Cell::U16},
    {"kPlacementKeyCounts", Cell::U16}, {"kLabelNames", Cell::Text},
    {"kLabelFrames", Cell::U16},        {"kSymbolNames", Cell::Text},
    {"kSymbolKinds", Cell::U8},         {"kSymbolFrameCounts", Cell::U16},
    {"kSymbolCounts", Cell::U16},       {"kSymbolLabelCounts", Cell::U16},
};
inline constexpr std::size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];

// Adds the pack's symbols to `library`, each built on first use, keeping its
// own copy of the tables. Bytes that are not a whole pack whose rows agree
// with one another add nothing and return false, with the reason in `why`.
bool load(rt::SymbolLibrary& library, const std::uint8_t* bytes, std::size_t size, std::string* why = nullptr);

}  // namespace art::pack
