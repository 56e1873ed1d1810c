// Registers the room's clip classes on the symbols the art draws for them.
#pragma once

#include "runtime/symbol.h"

namespace game {

void registerRoomClasses(rt::SymbolLibrary& library);

}  // namespace game
