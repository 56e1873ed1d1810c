// What the game's clips reach outside the display tree: the stage (time,
// random numbers, trace) and the platform (sound, network, system). The host
// hands both to game::start; there is one game per process.
#pragma once

#include "runtime/platform.h"
#include "runtime/stage.h"

namespace game {

struct Services {
    rt::Stage* stage = nullptr;
    rt::Platform* platform = nullptr;
    // The music's sound is still being made (see registerGameSounds).
    bool musicPending = false;
};

Services& services();
inline rt::Stage& theStage() { return *services().stage; }
inline rt::Platform& platform() { return *services().platform; }

// A setting as a number, or `fallback` when it is missing or not a number.
double numberSetting(const char* key, double fallback);

}  // namespace game
