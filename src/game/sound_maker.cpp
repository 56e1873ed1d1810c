#include "sound_maker.h"

#include <algorithm>
#include <memory>

#include "art/sounds/sounds.h"

namespace game {

namespace {
constexpr const char* kMusic = "bg";
}

std::vector<std::string> SoundMaker::order() {
    std::vector<std::string> names;
    for (const std::string& n : art::soundNames())
        if (n != kMusic) names.push_back(n);
    names.emplace_back(kMusic);
    return names;
}

SoundMaker::SoundMaker(rt::Platform& platform) : platform_(platform), order_(order()) {}

bool SoundMaker::step(std::size_t budget) {
    // A budget below the largest piece could never move on.
    budget = std::max(budget, rt::synth::RenderJob::largestPiece());
    lastCost_ = 0;
    while (!done()) {
        const std::string& name = order_[next_];
        if (!job_) {
            const rt::synth::Recipe* recipe = art::soundRecipe(name);
            if (!recipe) {
                ++next_;
                continue;
            }
            job_.emplace(*recipe);
        }
        const bool finished = job_->step(budget - lastCost_);
        lastCost_ += job_->lastStepCost();
        if (!finished) break;  // the next piece would not fit in what is left
        platform_.registerSound(name, std::make_shared<rt::PcmSound>(job_->takePcm()));
        job_.reset();
        ++next_;
        if (name == kMusic) {
            musicMade_ = true;
            if (onMusic) onMusic();
        }
    }
    return done();
}

}  // namespace game
