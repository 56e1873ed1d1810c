/*
 * Maps progress to eased progress through one table that ties each curve's enum value, text name
 * and function together. applyEase finds the row by enum value and runs its function, while the
 * two name functions use the same rows to convert between value and text.
 */
#include "easing.h"

#include <cmath>

namespace rt {

namespace {

// Four parabolas that meet at height 1, each dipping less than the one before. For example, t =
// 0.5 falls in the second, shifts to about -0.045 and gives 0.015625 + 0.75 = 0.765625.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

constexpr double kBack = 1.70158;

struct EaseRow {
    Ease ease;
    const char* name;
    double (*fn)(double);
};

const EaseRow kEases[] = {
    {Ease::Linear, "linear", [](double t) { return t; }},
    {Ease::RegularIn, "regularIn", [](double t) { return t * t; }},
    {Ease::RegularOut, "regularOut", [](double t) { return t * (2 - t); }},
    {Ease::RegularInOut, "regularInOut",
     [](double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }},
    {Ease::StrongIn, "strongIn", [](double t) { return t * t * t * t * t; }},
    {Ease::StrongOut, "strongOut", [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::StrongInOut, "strongInOut",
     [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {Ease::BackIn, "backIn", [](double t) { return t * t * ((kBack + 1) * t - kBack); }},
    {Ease::BackOut, "backOut",
     [](double t) {
         t -= 1;
         return t * t * ((kBack + 1) * t + kBack) + 1;
     }},
    {Ease::BackInOut, "backInOut",
     [](double t) {
         double s = kBack * 1.525;
         t *= 2;
         if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
         t -= 2;
         return 0.5 * (t * t * ((s + 1) * t + s) + 2);
     }},
    {Ease::ElasticOut, "elasticOut",
     [](double t) {
         // At t = 1 the formula below would give 1 + 0.5/1024, so the end is pinned to exactly 1.
         if (t <= 0 || t >= 1) return t <= 0 ? 0.0 : 1.0;
         return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * M_PI / 3)) + 1;
     }},
    {Ease::BounceOut, "bounceOut", bounceOut},
    {Ease::SineInOut, "sineInOut", [](double t) { return -(std::cos(M_PI * t) - 1) / 2; }},
};

}  // namespace

double applyEase(Ease e, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    for (const auto& row : kEases)
        if (row.ease == e) return row.fn(t);
    // A value with no row moves linearly, which agrees with the name easeName gives it.
    return t;
}

const char* easeName(Ease e) {
    for (const auto& row : kEases)
        if (row.ease == e) return row.name;
    return "linear";
}

// The match is exact and case-sensitive; out keeps its old value when the name is unknown.
bool easeFromName(const std::string& name, Ease& out) {
    for (const auto& row : kEases) {
        if (name == row.name) {
            out = row.ease;
            return true;
        }
    }
    return false;
}

}  // namespace rt
