/*
 * Maps each name the game plays to the function that builds its recipe, in one table that the name
 * list, the recipe lookup and the renderer all go through. Recipes are built once, while PCM is
 * rendered anew on every call.
 */
#include "sounds.h"

#include <memory>

#include "recipes.h"
#include "runtime/synth/renderer.h"

namespace art {

namespace {

struct SoundEntry {
    const char* name;
    rt::synth::Recipe (*build)();
};

// Names as the game plays them.
constexpr SoundEntry kSounds[] = {
    {"bg", recipes::music},
    {"Arrowsnd", recipes::arrow},
    {"collect", recipes::collect},
    {"fix", recipes::fix},
    {"door", recipes::door},
    {"butsound", recipes::button},
    {"puzzle fix", recipes::puzzleSolved},
    {"paper", recipes::paper},
    {"pour", recipes::pour},
    {"move", recipes::move},
    {"key", recipes::key},
    {"con", recipes::escape},
};

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const SoundEntry& e : kSounds) v.emplace_back(e.name);
        return v;
    }();
    return names;
}

const rt::synth::Recipe* soundRecipe(const std::string& name) {
    // The first call builds every recipe, whatever name it asks for, and they stay in place until
    // exit, so callers may keep the pointer. built[i] belongs to kSounds[i], so both must keep the
    // same order.
    static const std::vector<std::unique_ptr<rt::synth::Recipe>> built = [] {
        std::vector<std::unique_ptr<rt::synth::Recipe>> v;
        for (const SoundEntry& e : kSounds) v.push_back(std::make_unique<rt::synth::Recipe>(e.build()));
        return v;
    }();
    for (std::size_t i = 0; i < std::size(kSounds); ++i)
        if (name == kSounds[i].name) return built[i].get();
    return nullptr;
}

rt::PcmSound renderSound(const std::string& name) {
    const rt::synth::Recipe* recipe = soundRecipe(name);
    if (!recipe) return {};
    return rt::synth::renderPcm(*recipe);
}

}  // namespace art
