// A recipe rendered a piece at a time, so that a host can spread the work
// over display frames. The pieces are cut from the recipe, never from the
// budget, so the samples are the same however the steps fall: rendering at
// once (renderMix, renderPcm) is one step with no limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../platform.h"
#include "recipe.h"

namespace rt::synth {

class RenderJob {
public:
    enum class Output : std::uint8_t { Pcm, Mix };

    // Work is counted in units of about the cost of one sample of a buffer
    // operation (add, scale); a voice's sample costs several. Each kind of work
    // is weighed so that a budget takes about the same time whatever it is
    // spent on, natively and in WebAssembly.
    // No piece costs more than this: a step given at least this much always
    // moves on.
    static std::size_t largestPiece();

    explicit RenderJob(const Recipe& recipe, Output output = Output::Pcm);
    ~RenderJob();
    RenderJob(RenderJob&&) noexcept;
    RenderJob& operator=(RenderJob&&) noexcept;

    // Does whole pieces while they fit in `budget` units, never more;
    // returns whether the sound is finished.
    bool step(std::size_t budget);
    void finish() { step(SIZE_MAX); }
    bool done() const;
    // Units spent by the latest step.
    std::size_t lastStepCost() const;
    // Units spent by all steps so far.
    std::size_t spentCost() const;

    // The finished sound, handed over once (Output::Pcm).
    PcmSound takePcm();
    // The finished mix as floats in [-1, 1] (Output::Mix).
    std::vector<float> takeMix();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt::synth
