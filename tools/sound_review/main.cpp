// Writes every sound of the game to <out>/<name>.wav and <name>.png and
// prints its length, peak and RMS level, and its first and last samples. A
// looping sound also gets <name>_seam.png: the second around its loop point.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art/sounds/sounds.h"
#include "png_file.h"
#include "runtime/synth/analysis.h"
#include "sound_picture.h"
#include "wav_file.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "review/sounds";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "sound_review: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("%-12s %9s %10s %10s %7s %7s\n", "sound", "seconds", "peak dBFS", "RMS dBFS", "first", "last");
    int failures = 0;
    for (const std::string& name : art::soundNames()) {
        const rt::PcmSound pcm = art::renderSound(name);
        const rt::synth::Levels levels = rt::synth::measure(pcm);
        std::string file = name;
        for (char& c : file)
            if (c == ' ') c = '_';
        bool ok = sound_review::writeWav((out / (file + ".wav")).string(), pcm) &&
                  sound_review::writePng((out / (file + ".png")).string(), sound_review::drawSound(pcm));
        // A loop also gets a picture of the second either side of its loop point.
        if (art::soundRecipe(name)->loopBeats > 0 && pcm.samples.size() > std::size_t(2 * pcm.sampleRate)) {
            rt::PcmSound seam = pcm;
            const auto half = std::ptrdiff_t(pcm.sampleRate / 2);
            seam.samples.assign(pcm.samples.end() - half, pcm.samples.end());
            seam.samples.insert(seam.samples.end(), pcm.samples.begin(), pcm.samples.begin() + half);
            ok = ok && sound_review::writePng((out / (file + "_seam.png")).string(), sound_review::drawSound(seam));
        }
        if (!ok) {
            std::fprintf(stderr, "sound_review: cannot write %s\n", file.c_str());
            ++failures;
        }
        std::printf("%-12s %9.3f %10.2f %10.2f %7d %7d\n", name.c_str(), levels.seconds, levels.peakDb, levels.rmsDb,
                    pcm.samples.empty() ? 0 : pcm.samples.front(), pcm.samples.empty() ? 0 : pcm.samples.back());
    }
    std::printf("written to %s\n", out.string().c_str());
    return failures ? 1 : 0;
}
