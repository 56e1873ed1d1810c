// The game's clip classes, registered on the symbols that the art draws for them.
#pragma once

#include "runtime/platform.h"
#include "runtime/stage.h"
#include "runtime/symbol.h"

namespace game {

// AppRoot, ScreenFlow, VolumePanel and GameScreen on the symbols of those names.
void registerGameClasses(rt::SymbolLibrary& library);

// Renders the music and the cues from their recipes and hands them to the platform.
void registerGameSounds(rt::Platform& platform);

// Builds the app's outermost clip (symbol "AppRoot") on the stage and starts it.
void startApp(rt::Stage& stage, rt::Platform& platform);

}  // namespace game
