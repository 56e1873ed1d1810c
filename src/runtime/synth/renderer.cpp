/*
 * Runs a render job to its end in one unlimited step and moves the result out, so the output kind
 * picked at construction must match the take call.
 */
#include "renderer.h"

#include "buffer_ops.h"
#include "render_job.h"

namespace rt::synth {

std::vector<float> renderMix(const Recipe& recipe) {
    RenderJob job(recipe, RenderJob::Output::Mix);
    job.finish();
    return job.takeMix();
}

std::vector<std::int16_t> toInt16(const std::vector<float>& mix) {
    std::vector<std::int16_t> out(mix.size());
    toSamples(mix.data(), out.data(), mix.size());
    return out;
}

PcmSound renderPcm(const Recipe& recipe) {
    RenderJob job(recipe);
    job.finish();
    return job.takePcm();
}

}  // namespace rt::synth
