// Every symbol drawn in assets/art, generated at build time by the SVG
// importer (tools/svg_import) and compiled into the art_symbols library.
#pragma once

#include "runtime/symbol.h"

namespace art {

// Defines all art symbols in `library`: clips by the names their SVG files
// give them (see assets/art/STYLE.md), with their frames, labels, named
// children and motion.
// In the phone build only the title's symbols are built in: the room's come
// as an art pack (art_pack.h) that the page fetches once the title shows.
void defineSymbols(rt::SymbolLibrary& library);

#ifdef ART_ROOM_IN_PACK
inline constexpr bool kRoomArtBuiltIn = false;
#else
inline constexpr bool kRoomArtBuiltIn = true;
#endif

}  // namespace art
