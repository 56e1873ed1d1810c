// The one entry point through which every host starts the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/platform.h"
#include "runtime/stage.h"
#include "runtime/symbol.h"

namespace game {

// Every symbol the game draws, with the game's classes registered on them.
const rt::SymbolLibrary& library();
// The same symbols without the game's classes: timelines play as drawn.
const rt::SymbolLibrary& artLibrary();

// Whether the room's art is in the library: built in, or added by addRoomArt.
bool roomArtIn();
// Adds the room's art from an art pack (the phone build fetches it once the
// title shows); false, with the reason, when the bytes are not a good pack.
bool addRoomArt(const std::uint8_t* bytes, std::size_t size, std::string* why);

// Builds the game on the stage (its document) and starts it. Called once by
// the host right after creating the stage; the platform outlives the stage.
void start(rt::Stage& stage, rt::Platform& platform);

// A small scene of the runtime's own, for checking a host without the game.
void startDemo(rt::Stage& stage, rt::Platform& platform);

}  // namespace game
