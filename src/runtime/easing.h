// Easing curves for tweens and timeline motion, from one table.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

enum class Ease : std::uint8_t {
    Linear,
    RegularIn,  // quadratic
    RegularOut,
    RegularInOut,
    StrongIn,  // quintic
    StrongOut,
    StrongInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticOut,
    BounceOut,
    SineInOut,
};

// Maps progress t in [0, 1] to eased progress (which may overshoot for Back and Elastic).
double applyEase(Ease e, double t);
const char* easeName(Ease e);
// Returns false when `name` is not in the table.
bool easeFromName(const std::string& name, Ease& out);

}  // namespace rt
