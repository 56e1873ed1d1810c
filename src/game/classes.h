// The game's clip classes, registered on the symbols that the art draws for them.
#pragma once

#include <functional>

#include "runtime/platform.h"
#include "runtime/stage.h"
#include "runtime/symbol.h"

namespace game {

// AppRoot, ScreenFlow, VolumePanel and GameScreen on the symbols of those names.
void registerGameClasses(rt::SymbolLibrary& library);

// Renders the sounds from their recipes and hands them to the platform one
// per display frame from the first on, the music first, so that the first
// frame is not held up by them; `musicReady` runs once the music exists.
void registerGameSounds(rt::Stage& stage, rt::Platform& platform, std::function<void()> musicReady = {});

// Builds the app's outermost clip (symbol "AppRoot") on the stage and starts it.
void startApp(rt::Stage& stage, rt::Platform& platform);

}  // namespace game
