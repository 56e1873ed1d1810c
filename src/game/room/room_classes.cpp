#include "room_classes.h"

#include "game/room/boards.h"
#include "game/room/compartments.h"
#include "game/room/exit_door.h"
#include "game/room/hosts.h"
#include "game/room/item_pictures.h"
#include "game/room/mask_shelf.h"
#include "game/room/one_shots.h"

namespace game {

namespace {
template <class T>
void on(rt::SymbolLibrary& library, const std::string& symbol) {
    library.registerClass(symbol, [] { return std::make_shared<T>(); });
}
}  // namespace

void registerRoomClasses(rt::SymbolLibrary& library) {
    for (const std::string& name : library.names()) {
        const rt::SymbolDef* def = library.find(name);
        if (name.rfind("item.", 0) == 0 && def->kind == rt::SymbolKind::Clip) on<ItemPicture>(library, name);
    }
    for (const CompartmentRow& r : compartments()) on<Compartment>(library, r.symbol);
    for (const HostRow& r : hosts()) on<HostClip>(library, r.symbol);
    for (const BoardRow& b : boards())
        for (int k = 1; k <= int(b.pieces.size()); ++k) on<SlotClip>(library, slotSymbol(b, k));
    for (const OneShotRow& r : oneShots()) on<OneShotClip>(library, r.symbol);
    on<ShelfDoor>(library, "shelfDoor");
    on<MaskShelf>(library, "maskShelf");
    on<PassThroughPicture>(library, "maskShelf.Key2");
    on<ExitDoor>(library, "exitDoor");
    on<EscapeAnimation>(library, "exitDoor.escape");
}

}  // namespace game
