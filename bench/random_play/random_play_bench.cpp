// bench_random_play [--seeds A-B | --seeds A,B,C] [--events N] [--verbose] [--strict] [--log] [--shrink]
//                   [--restore [--pictures DIR]] [--scripts DIR] [--prelude N|all] [--jobs N]
//
// Plays each seed with the random player and prints, per seed, the events
// played, their pace in real time and what they saw (how far the level's
// script played first, the progress flags the random events set, the
// escapes), and the invariant broken if any; then the totals. --restore
// also leaves every view entered and comes back, comparing the pictures,
// and prints the entries checked and the differences (--pictures writes
// both pictures of each). --scripts writes each seed's session as a runner
// script (DIR/seedN.txt). --prelude plays the level's script for N of its
// commands (or all of them) before the random events, whatever the seed.
// --jobs shares the seeds out over N processes. --verbose prints each
// failure's report.
// Help panels left open without their overlay are a known fault, counted
// apart ("known"), unless --strict. --log prints every event as it is played;
// --shrink prints each failure cut down to a short runner script.
//
// bench_random_play --replay FILE [--seeds S] [--probe] plays a runner script
// on the seed's stage (the probe answered with --probe) and prints, line by
// line, where the game stands and which invariant broke.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "invariants.h"
#include "random_player.h"

namespace {

bool parseSeeds(const std::string& text, std::vector<std::uint64_t>& out) {
    size_t dash = text.find('-');
    char* end = nullptr;
    if (dash != std::string::npos) {
        std::uint64_t a = std::strtoull(text.substr(0, dash).c_str(), &end, 10);
        std::uint64_t b = std::strtoull(text.substr(dash + 1).c_str(), &end, 10);
        if (b < a) return false;
        for (std::uint64_t s = a; s <= b; ++s) out.push_back(s);
        return true;
    }
    size_t from = 0;
    while (from <= text.size()) {
        size_t comma = text.find(',', from);
        std::string one = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (one.empty()) return false;
        out.push_back(std::strtoull(one.c_str(), &end, 10));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return !out.empty();
}

// Plays a script line by line, printing where the game stands after each
// line and what broke.
int replay(const std::string& file, randomplay::SessionConfig config) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<runner::Command> commands;
    runner::ParseError error;
    if (!in || !runner::parseScript(text.str(), commands, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), error.line, error.message.c_str());
        return 1;
    }
    randomplay::PlaySession session(config);
    randomplay::InvariantChecker checker;
    std::vector<std::string> broke;
    session.setStepHook([&] {
        for (std::string& b : checker.afterStep(session).breaks) broke.push_back(std::move(b));
    });
    for (const runner::Command& c : commands) {
        std::string why;
        bool ok = session.play(std::vector<runner::Command>{c}, why);
        std::printf("%4d  %s\n", c.line, randomplay::standingOf(session).c_str());
        if (!ok) std::printf("      refused: %s\n", why.c_str());
        for (const std::string& b : broke) std::printf("      broke: %s\n", b.c_str());
        broke.clear();
    }
    return 0;
}

// What one seed's run gave: its figures and the lines printed for it.
struct SeedOutcome {
    std::uint64_t seed = 0;
    long events = 0, entries = 0, differences = 0, noWay = 0, unsettled = 0, wins = 0, broken = 0;
    double seconds = 0;
    std::string text;
};

std::vector<SeedOutcome> inThisProcess(const std::vector<std::uint64_t>& seeds,
                                       const std::function<SeedOutcome(std::uint64_t)>& run) {
    std::vector<SeedOutcome> out;
    for (std::uint64_t seed : seeds) {
        out.push_back(run(seed));
        std::fputs(out.back().text.c_str(), stdout);
        std::fflush(stdout);
    }
    return out;
}

// The seeds shared out over `jobs` processes (the game keeps its state in
// one record per process); each writes its outcomes to a file of its own,
// read back in seed order once all are done.
std::vector<SeedOutcome> inWorkers(const std::vector<std::uint64_t>& seeds, int jobs,
                                   const std::function<SeedOutcome(std::uint64_t)>& run) {
    std::vector<std::FILE*> files;
    std::vector<pid_t> workers;
    for (int k = 0; k < jobs; ++k) {
        std::FILE* f = std::tmpfile();
        if (!f) break;
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            for (size_t i = size_t(k); i < seeds.size(); i += size_t(jobs)) {
                SeedOutcome o = run(seeds[i]);
                std::fprintf(f, "%llu %ld %.6f %ld %ld %ld %ld %ld %ld %zu\n", (unsigned long long)o.seed, o.events,
                             o.seconds, o.entries, o.differences, o.noWay, o.unsettled, o.wins, o.broken,
                             o.text.size());
                std::fwrite(o.text.data(), 1, o.text.size(), f);
            }
            std::fflush(f);
            std::_Exit(0);
        }
        files.push_back(f);
        workers.push_back(pid);
    }
    for (pid_t pid : workers) waitpid(pid, nullptr, 0);
    std::vector<SeedOutcome> out;
    for (std::FILE* f : files) {
        std::rewind(f);
        SeedOutcome o;
        unsigned long long seed = 0;
        size_t size = 0;
        while (std::fscanf(f, "%llu %ld %lf %ld %ld %ld %ld %ld %ld %zu", &seed, &o.events, &o.seconds, &o.entries,
                           &o.differences, &o.noWay, &o.unsettled, &o.wins, &o.broken, &size) == 10) {
            std::fgetc(f);  // the line's end
            o.seed = seed;
            o.text.assign(size, '\0');
            if (std::fread(o.text.data(), 1, size, f) != size) break;
            out.push_back(o);
        }
        std::fclose(f);
    }
    std::sort(out.begin(), out.end(), [](const SeedOutcome& a, const SeedOutcome& b) { return a.seed < b.seed; });
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint64_t> seeds;
    int events = 2000;
    bool verbose = false, strict = false, log = false, shrinkIt = false, probe = false, restore = false;
    int jobs = 1;
    std::string replayFile, picturesDir, scriptsDir;
    std::optional<int> prelude;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seeds" && i + 1 < argc) {
            if (!parseSeeds(argv[++i], seeds)) {
                std::fprintf(stderr, "bad --seeds\n");
                return 2;
            }
        } else if (a == "--jobs" && i + 1 < argc) {
            jobs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--events" && i + 1 < argc) {
            events = std::atoi(argv[++i]);
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--replay" && i + 1 < argc) {
            replayFile = argv[++i];
        } else if (a == "--probe") {
            probe = true;
        } else if (a == "--shrink") {
            shrinkIt = true;
        } else if (a == "--log") {
            log = true;
        } else if (a == "--strict") {
            strict = true;
        } else if (a == "--restore") {
            restore = true;
        } else if (a == "--prelude" && i + 1 < argc) {
            std::string n = argv[++i];
            prelude = n == "all" ? int(randomplay::levelCommands().size()) : std::atoi(n.c_str());
        } else if (a == "--scripts" && i + 1 < argc) {
            scriptsDir = argv[++i];
        } else if (a == "--pictures" && i + 1 < argc) {
            picturesDir = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: bench_random_play [--seeds A-B|A,B] [--events N] [--verbose] [--strict] [--log] [--shrink]\n"
                "                         [--restore [--pictures DIR]] [--scripts DIR] [--prelude N|all] [--jobs N]\n"
                "       bench_random_play --replay FILE [--seeds S] [--probe]\n");
            return 2;
        }
    }
    if (!replayFile.empty())
        return replay(replayFile, {.seed = seeds.empty() ? 1 : seeds.front(), .probeAnswers = probe});
    if (seeds.empty())
        for (std::uint64_t s = 1; s <= 20; ++s) seeds.push_back(s);

    const auto wallStart = std::chrono::steady_clock::now();
    auto runOne = [&](std::uint64_t seed) {
        randomplay::PlayerOptions o;
        o.seed = seed;
        o.events = events;
        o.panelsLeftOpenKnown = !strict;
        o.restoration = restore;
        o.preludeCommands = prelude;
        o.picturesDir = picturesDir;
        std::string logged;
        if (log) o.log = [&logged](int i, const std::string& e) { logged += "  #" + std::to_string(i) + " " + e + "\n"; };
        auto t0 = std::chrono::steady_clock::now();
        randomplay::PlayResult r = randomplay::playRandomly(o);
        SeedOutcome out;
        out.seed = seed;
        out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const randomplay::PlayStats& st = r.stats;
        out.events = st.events;
        out.entries = st.entriesChecked;
        out.differences = st.differences;
        out.noWay = st.noWayOut + st.noWayBack;
        out.unsettled = st.neverAtRest;
        out.wins = st.wins;
        std::string what = "-";
        if (r.failure && r.differences.empty()) {
            out.broken = 1;
            what = "event " + std::to_string(r.failure->event) + ": " +
                   r.failure->breaks.substr(0, r.failure->breaks.find('\n'));
        } else if (!r.differences.empty()) {
            what = r.differences.front();
        }
        double n = st.events > 0 ? st.events : 1;
        char row[512];
        std::snprintf(row, sizeof row, "%6llu %7d %9.0f %8.0f %5.0f%% %5.0f%% %6d %6d %6d %7d %5d %5d %4d %6d",
                      (unsigned long long)seed, st.events, st.events / out.seconds, st.virtualSeconds,
                      100 * st.onPlayScreen / n, 100 * st.overHelp / n, st.underDialog, st.drags, st.arrowHolds,
                      r.preludeCommands, st.maxHeld, st.flagsSet, st.wins, st.withKnownFault);
        out.text = logged + row;
        if (restore) {
            std::snprintf(row, sizeof row, " %7d %5d", st.entriesChecked, st.differences);
            out.text += row;
        }
        out.text += "  " + what + "\n";
        if (!scriptsDir.empty()) std::ofstream(scriptsDir + "/seed" + std::to_string(seed) + ".txt") << r.script();
        if (verbose && r.failure) out.text += r.failure->report + "\n";
        if (shrinkIt && r.failure) out.text += randomplay::shrink(r) + "\n";
        return out;
    };

    std::printf("%6s %7s %9s %8s %6s %6s %6s %6s %6s %7s %5s %5s %4s %6s", "seed", "events", "events/s", "virt s",
                "play%", "help%", "dialog", "drags", "arrows", "prelude", "held", "flags", "wins", "known");
    if (restore) std::printf(" %7s %5s", "entries", "diffs");
    std::printf("  %s\n", "invariant broken");
    std::vector<SeedOutcome> outcomes =
        jobs > 1 ? inWorkers(seeds, jobs, runOne) : inThisProcess(seeds, runOne);
    SeedOutcome sum;
    for (const SeedOutcome& o : outcomes) {
        if (jobs > 1) std::fputs(o.text.c_str(), stdout);
        sum.events += o.events;
        sum.seconds += o.seconds;
        sum.entries += o.entries;
        sum.differences += o.differences;
        sum.noWay += o.noWay;
        sum.unsettled += o.unsettled;
        sum.wins += o.wins;
        sum.broken += o.broken;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf(
        "total: %ld events in %.2f s of play (%.0f events/s in one process), %.2f s of wall time on %d "
        "processes (%.0f events/s); %ld of %zu seeds broke an invariant, %ld escapes\n",
        sum.events, sum.seconds, sum.events / (sum.seconds > 0 ? sum.seconds : 1), wall, jobs,
        sum.events / (wall > 0 ? wall : 1), sum.broken, seeds.size(), sum.wins);
    if (restore)
        std::printf(
            "restoration: %ld view entries checked, %ld differences (%ld entries with no way out or back in, %ld "
            "never at rest)\n",
            sum.entries, sum.differences, sum.noWay, sum.unsettled);
    return 0;
}
