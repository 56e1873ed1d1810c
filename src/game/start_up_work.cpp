#include "start_up_work.h"

#include <utility>

#include "game/classes.h"

namespace game {

StartUpWork::StartUpWork(const rt::SymbolLibrary& library, rt::Platform& platform,
                         rt::Function<void()> musicReady)
    : library_(library), sounds_(makeGameSounds(platform, std::move(musicReady))) {}

bool StartUpWork::step(std::size_t soundUnits, std::size_t symbols) {
    if (!sounds_->done()) {
        sounds_->step(soundUnits);
        return true;
    }
    return library_.buildPending(symbols) > 0;
}

}  // namespace game
