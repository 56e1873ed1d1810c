// Contact sheets of symbols: each chosen frame of each symbol drawn into a
// cell, fitted to the cell, with the symbol's name and the frame's label.
#pragma once

#include <string>
#include <vector>

#include "runtime/symbol.h"

namespace review {

struct SheetEntry {
    std::string symbol;
    std::vector<int> frames;
};

// The symbols worth reviewing on their own: clips that are not a part of
// another symbol (parts show inside their owner).
std::vector<std::string> reviewedSymbols(const rt::SymbolLibrary& library);
// Each labelled frame of the symbol, or frame 1 when it has no labels.
std::vector<int> labelledFrames(const rt::SymbolDef& def);

// Draws one row per entry and writes the sheet to `pngPath`. Named children
// are outlined so that invisible tap areas can be reviewed too. Returns
// false and says why in `error`.
bool writeContactSheet(const rt::SymbolLibrary& library, const std::vector<SheetEntry>& rows,
                       const std::string& pngPath, std::string* error);

}  // namespace review
