// A small scene that exercises the runtime until the game's screens exist;
// kept afterwards as a fixture of the script runner's tests.
#pragma once

#include "runtime/platform.h"
#include "runtime/stage.h"

namespace game {

void defineDemoSymbols(rt::SymbolLibrary& lib);
void startDemoScene(rt::Stage& stage, rt::Platform& platform);

}  // namespace game
