// Every symbol drawn in assets/art, generated at build time by the SVG
// importer (tools/svg_import) and compiled into the art_symbols library.
#pragma once

#include "runtime/symbol.h"

namespace art {

// Defines all art symbols in `library`: clips by the names their SVG files
// give them (see assets/art/STYLE.md), with their frames, labels, named
// children and motion.
void defineSymbols(rt::SymbolLibrary& library);

}  // namespace art
