// The game's clip classes, registered on the symbols that the art draws for them.
#pragma once

#include <cstddef>
#include <memory>

#include "runtime/function.h"
#include "runtime/platform.h"
#include "runtime/stage.h"
#include "runtime/symbol.h"

namespace game {

// AppRoot, ScreenFlow, VolumePanel and GameScreen on the symbols of those names.
void registerGameClasses(rt::SymbolLibrary& library);

class SoundMaker;

// The maker of the game's sounds (see SoundMaker), marking the music pending
// until it is made; `musicReady` runs once it exists.
std::shared_ptr<SoundMaker> makeGameSounds(rt::Platform& platform, rt::Function<void()> musicReady);

// Makes the sounds from their recipes a slice per display frame from the
// first on (see SoundMaker), the cues first and the music last, handing each
// to the platform when it is made; `musicReady` runs once the music exists.
// Frames that catch up on lost time make nothing (rt::Stage::catchingUp).
void registerGameSounds(rt::Stage& stage, rt::Platform& platform, rt::Function<void()> musicReady = {});

// Builds the symbols that no screen has needed yet, kSymbolsPerFrame a display
// frame from the first on (none in frames that catch up on lost time), so that
// the screens after the title find their art ready; the listener ends itself
// once every symbol is built.
constexpr std::size_t kSymbolsPerFrame = 32;
void buildSymbolsInFrames(rt::Stage& stage);

// Builds the app's outermost clip (symbol "AppRoot") on the stage and starts it.
void startApp(rt::Stage& stage, rt::Platform& platform);

}  // namespace game
