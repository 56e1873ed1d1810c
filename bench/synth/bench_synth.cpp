// Time to render all of the game's sounds to PCM at once, per sound and in
// all (best and median of several runs); then the start-up as the hosts run
// it: the time to the first drawn frame (which holds the whole title screen),
// and the sounds made a slice per display frame, with the longest slice.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "art/sounds/sounds.h"
#include "game/classes.h"
#include "game/entry.h"
#include "game/sound_maker.h"
#include "hosts/cairo/font_caches.h"
#include "hosts/cairo/stage_render.h"
#include "hosts/headless/headless_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void allAtOnce(int runs) {
    const auto& names = art::soundNames();
    std::vector<std::vector<double>> times(names.size());
    std::vector<double> totals;
    double seconds = 0;
    art::soundRecipe(names.front());  // builds the recipe table outside the timing
    for (int run = 0; run < runs; ++run) {
        double total = 0;
        seconds = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto t0 = Clock::now();
            const rt::PcmSound pcm = art::renderSound(names[i]);
            const double ms = msSince(t0);
            times[i].push_back(ms);
            total += ms;
            seconds += double(pcm.samples.size()) / pcm.channels / pcm.sampleRate;
        }
        totals.push_back(total);
    }
    std::printf("%-12s %10s %10s\n", "sound", "best ms", "median ms");
    for (std::size_t i = 0; i < names.size(); ++i)
        std::printf("%-12s %10.2f %10.2f\n", names[i].c_str(), *std::min_element(times[i].begin(), times[i].end()),
                    median(times[i]));
    std::printf("all %zu sounds at once: best %.1f ms, median %.1f ms for %.1f s of audio\n", names.size(),
                *std::min_element(totals.begin(), totals.end()), median(totals), seconds);
}

// The game started on a headless stage the size of the native window and
// drawn with Cairo, as the native host does.
struct StartUp {
    double firstFrameMs;    // library, game start and the first drawing
    bool titleComplete;     // that frame holds the title's buttons
    double longestSliceMs;  // the longest display frame's sound making
    double sliceMsMedian;
    int framesToMusic;
    int framesToAll;
};

StartUp startUp() {
    constexpr int kWidth = 800, kHeight = 480;
    StartUp s{};
    const auto t0 = Clock::now();
    rt::Stage stage(game::library(), 30, 1, kWidth, kHeight);
    hosts::HeadlessPlatform platform([](const std::string&) {});
    game::startApp(stage, platform);
    hosts::CairoCanvas canvas(kWidth, kHeight);
    hosts::renderStage(stage, canvas);
    s.firstFrameMs = msSince(t0);
    s.titleComplete = stage.document()->findPath("gameAll.playbtn") != nullptr;

    // The sounds as the game makes them, one step per display frame.
    game::SoundMaker maker(platform);
    std::vector<double> slices;
    while (!maker.done()) {
        const auto t1 = Clock::now();
        maker.step();
        slices.push_back(msSince(t1));
        if (maker.musicMade() && !s.framesToMusic) s.framesToMusic = int(slices.size());
    }
    s.framesToAll = int(slices.size());
    s.longestSliceMs = *std::max_element(slices.begin(), slices.end());
    s.sliceMsMedian = median(slices);
    return s;
}

}  // namespace

int main() {
    constexpr int kRuns = 7;
    allAtOnce(kRuns);

    const auto t0 = Clock::now();
    game::library();
    const double libraryMs = msSince(t0);

    std::vector<StartUp> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(startUp());
        hosts::releaseFontCaches();
    }
    const auto pick = [&](double StartUp::*field) {
        std::vector<double> v;
        for (const StartUp& r : runs) v.push_back(r.*field);
        return median(v);
    };
    // The first run is the cold one, as at a host's start: fonts and caches are new.
    std::printf(
        "time to the complete title frame (the symbol library, the game's start and its first drawing at "
        "800 x 480 with Cairo), cold: %.1f ms (the library %.1f ms); the start and drawing again, median "
        "%.1f ms; the first frame holds the whole title screen: %s\n",
        libraryMs + runs.front().firstFrameMs, libraryMs, pick(&StartUp::firstFrameMs),
        runs.front().titleComplete ? "yes" : "NO");
    std::printf(
        "sounds made in slices of %zu units a display frame: the longest start-up slice %.2f ms (median "
        "of runs), median slice %.2f ms; music made after %d frames, every sound after %d (%.1f s at "
        "30 fps)\n",
        game::SoundMaker::kFrameBudget, pick(&StartUp::longestSliceMs), pick(&StartUp::sliceMsMedian),
        runs.front().framesToMusic, runs.front().framesToAll, runs.front().framesToAll / 30.0);
    return 0;
}
