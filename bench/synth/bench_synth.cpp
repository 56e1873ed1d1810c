// Time to render all of the game's sounds to PCM, as the shell does at
// start-up. Prints the best and median of several runs, per sound and in all.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "art/sounds/sounds.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsToRender(const std::string& name, double& seconds) {
    const auto t0 = Clock::now();
    const rt::PcmSound pcm = art::renderSound(name);
    const auto t1 = Clock::now();
    seconds = double(pcm.samples.size()) / pcm.channels / pcm.sampleRate;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main() {
    constexpr int kRuns = 7;
    const auto& names = art::soundNames();
    std::vector<std::vector<double>> times(names.size());
    std::vector<double> totals;
    double seconds = 0;
    art::soundRecipe(names.front());  // builds the recipe table outside the timing
    for (int run = 0; run < kRuns; ++run) {
        double total = 0;
        seconds = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            double s = 0;
            const double ms = millisecondsToRender(names[i], s);
            times[i].push_back(ms);
            total += ms;
            seconds += s;
        }
        totals.push_back(total);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%-12s %10s %10s\n", "sound", "best ms", "median ms");
    for (std::size_t i = 0; i < names.size(); ++i)
        std::printf("%-12s %10.2f %10.2f\n", names[i].c_str(), *std::min_element(times[i].begin(), times[i].end()),
                    median(times[i]));
    const double best = *std::min_element(totals.begin(), totals.end());
    std::printf("all %zu sounds: best %.1f ms, median %.1f ms for %.1f s of audio; target < 100 ms\n", names.size(),
                best, median(totals), seconds);
    return 0;
}
