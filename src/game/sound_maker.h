// The game's sounds, made from their recipes a slice at a time so that no
// display frame is held up: the cues first, since they are short, then the
// music. Each finished sound is registered with the platform at once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/function.h"
#include "runtime/platform.h"
#include "runtime/synth/render_job.h"

namespace game {

class SoundMaker {
public:
    // Synthesis work per display frame, in the renderer's units: about a
    // millisecond natively, five in a desktop browser; every sound is made
    // in about 40 frames, the music last.
    static constexpr std::size_t kFrameBudget = std::size_t(1) << 21;

    explicit SoundMaker(rt::Platform& platform);

    // Works on the sounds for up to `budget` units (raised to the renderer's
    // largest piece, so that every step moves on); returns whether every
    // sound is made.
    bool step(std::size_t budget = kFrameBudget);
    bool done() const { return next_ >= order_.size(); }
    // Units spent by the latest step, over all the sounds it worked on.
    std::size_t lastStepCost() const { return lastCost_; }
    bool musicMade() const { return musicMade_; }

    // Runs once the music is registered.
    rt::Function<void()> onMusic;

    // The order the sounds are made in: every cue, then the music.
    static std::vector<std::string> order();

private:
    rt::Platform& platform_;
    std::vector<std::string> order_;
    std::size_t next_ = 0;
    std::optional<rt::synth::RenderJob> job_;
    std::size_t lastCost_ = 0;
    bool musicMade_ = false;
};

}  // namespace game
