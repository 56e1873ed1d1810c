// The game's clip classes, registered on the symbols that the art draws for them.
#pragma once

#include "runtime/platform.h"
#include "runtime/stage.h"
#include "runtime/symbol.h"

namespace game {

// AppRoot, ScreenFlow, VolumePanel and GameScreen on the symbols of those names.
void registerGameClasses(rt::SymbolLibrary& library);

// Renders the music from its recipe and hands it to the platform at once;
// the cues follow one per display frame, so the first frame is not held up
// by sounds that no screen before the play screen needs.
void registerGameSounds(rt::Stage& stage, rt::Platform& platform);

// Builds the app's outermost clip (symbol "AppRoot") on the stage and starts it.
void startApp(rt::Stage& stage, rt::Platform& platform);

}  // namespace game
