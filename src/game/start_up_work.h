// The start-up's work beside the title, for a host that runs it in short
// tasks of its own between display frames instead of in the frames (where
// registerGameSounds and buildSymbolsInFrames do it a slice each): the same
// sounds in the same order, the cues first and the music last, then the
// symbols no screen has needed yet.
#pragma once

#include <cstddef>
#include <memory>

#include "game/sound_maker.h"
#include "runtime/function.h"
#include "runtime/platform.h"
#include "runtime/symbol.h"

namespace game {

class StartUpWork {
public:
    // `musicReady` runs once the music is registered.
    StartUpWork(const rt::SymbolLibrary& library, rt::Platform& platform, rt::Function<void()> musicReady);

    // One short piece: up to `soundUnits` of sound work (see SoundMaker::step)
    // while any sound is left, else up to `symbols` symbols. Returns whether any
    // work is left; symbols added to the library later make work again.
    bool step(std::size_t soundUnits, std::size_t symbols);
    bool soundsMade() const { return sounds_->done(); }

private:
    const rt::SymbolLibrary& library_;
    std::shared_ptr<SoundMaker> sounds_;
};

}  // namespace game
