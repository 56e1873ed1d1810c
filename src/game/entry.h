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

// The start-up's work beside the title (the sounds, then the symbols no
// screen has needed yet) is done a slice each display frame. A host that runs
// it in short tasks of its own between frames instead, so that none of its
// tasks is long, calls setStartUpWorkApart(true) before start, then stepStartUpWork
// from those tasks while it returns true (and again once addRoomArt brought
// new symbols). The sounds come out the same and in the same order.
void setStartUpWorkApart(bool apart);
// One short piece: `soundUnits` of sound work (see SoundMaker::step) or, once
// the sounds are made, `symbols` symbols; false when nothing is left, or when
// the work is done in the frames.
bool stepStartUpWork(std::size_t soundUnits, std::size_t symbols);

// A small scene of the runtime's own, for checking a host without the game.
void startDemo(rt::Stage& stage, rt::Platform& platform);

}  // namespace game
