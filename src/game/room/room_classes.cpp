/*
 * Binds symbol names to the C++ classes that are created for them. Most names come from the room's
 * tables, so a new row is registered without a change here, while single objects use fixed symbol
 * constants. Registration only stores factories; no clip is built by it.
 */
#include "room_classes.h"

#include "game/room/animated_clips.h"
#include "game/room/boards.h"
#include "game/room/brush_areas.h"
#include "game/room/code_locks.h"
#include "game/room/compartments.h"
#include "game/room/exit_door.h"
#include "game/room/hairpin.h"
#include "game/room/hosts.h"
#include "game/room/item_pictures.h"
#include "game/room/lens_puzzle.h"
#include "game/room/mask_shelf.h"

namespace game {

namespace {
// The factory makes a new T on each call, so two placements of one symbol do not share state.
template <class T>
void on(rt::SymbolLibrary& library, const std::string& symbol) {
    library.registerClass(symbol, [] { return std::make_shared<T>(); });
}
}  // namespace

void registerRoomClasses(rt::SymbolLibrary& library) {
    for (const std::string& name : library.namesStartingWith("item."))
        if (library.kindOf(name) == rt::SymbolKind::Clip) on<ItemPicture>(library, name);
    for (const CompartmentRow& r : compartments()) on<Compartment>(library, r.symbol);
    for (const HostRow& r : hosts()) on<HostClip>(library, r.symbol);
    for (const CodeLockRow& r : codeLocks()) {
        // Both lock kinds share one table, and isDigitLock picks the class for each row.
        if (isDigitLock(r)) on<DigitLock>(library, r.symbol);
        else on<WheelLock>(library, r.symbol);
    }
    for (int k = 1; k <= 9; ++k) on<BrushArea>(library, "brushBoard.b" + std::to_string(k));
    for (const BoardRow& b : boards())
        for (int k = 1; k <= int(b.pieces.size()); ++k) on<SlotClip>(library, slotSymbol(b, k));
    for (const AnimatedRow& r : animatedClips()) on<AnimatedClip>(library, r.symbol);
    on<ShelfDoor>(library, kShelfDoorSymbol);
    on<MaskShelf>(library, kMaskShelfSymbol);
    on<PassThroughPicture>(library, kShelfKeySymbol);
    on<StagesClip>(library, kBeakerSymbol);
    on<ExitDoor>(library, kExitSymbol);
    on<HairpinClip>(library, kHairpinSymbol);
    on<BookClip>(library, kBookSymbol);
    on<LensHolder>(library, kLensHolderSymbol);
    on<LensPuzzle>(library, kLensPuzzleSymbol);
    on<EscapeAnimation>(library, kEscapeSymbol);
}

}  // namespace game
