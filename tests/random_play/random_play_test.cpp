// Seeded runs of the random player over the whole game, the invariants
// checked after every step; and what makes a failure worth having: the same
// seed plays the same game, and the script of a run plays it again, in the
// player's session and in room_runner.
//
// ROOM_RANDOM_SEEDS ("1-6" or "2,9,14") and ROOM_RANDOM_EVENTS (events per
// seed) change the seeded runs; a failure writes the session as a runner
// script to <build>/random_play/, whole and cut down, and names the files
// (bench_random_play --shrink cuts further).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "random_player.h"

namespace {

namespace fs = std::filesystem;

// The sanitizer build runs every test several times slower: fewer events keep it to seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPreludeAtMost = 100;  // the level's script costs as much as the events there
constexpr int kDefaultEvents = 100;
constexpr int kReplayedEvents = 50;
constexpr int kShrinkReplays = 20;
#else
constexpr int kPreludeAtMost = 1 << 30;
constexpr int kDefaultEvents = 700;
constexpr int kReplayedEvents = 120;
constexpr int kShrinkReplays = 150;
#endif
constexpr std::uint64_t kDefaultSeeds[] = {1, 2, 3, 4, 5, 6};

std::vector<std::uint64_t> seedsFromEnvironment() {
    const char* text = std::getenv("ROOM_RANDOM_SEEDS");
    if (!text || !*text) return {std::begin(kDefaultSeeds), std::end(kDefaultSeeds)};
    std::vector<std::uint64_t> seeds;
    std::string s = text;
    if (size_t dash = s.find('-'); dash != std::string::npos) {
        for (std::uint64_t k = std::stoull(s.substr(0, dash)); k <= std::stoull(s.substr(dash + 1)); ++k)
            seeds.push_back(k);
        return seeds;
    }
    for (size_t from = 0; from < s.size();) {
        size_t comma = s.find(',', from);
        seeds.push_back(std::stoull(s.substr(from, comma - from)));
        from = comma == std::string::npos ? s.size() : comma + 1;
    }
    return seeds;
}

int eventsFromEnvironment() {
    const char* text = std::getenv("ROOM_RANDOM_EVENTS");
    return text && *text ? std::atoi(text) : kDefaultEvents;
}

// Writes the failed session as a runner script, whole and cut down (a few
// replays only: each plays the whole session again), and names both files.
std::string keepScript(const randomplay::PlayResult& r) {
    fs::create_directories(RANDOM_PLAY_OUT_DIR);
    std::string stem = "seed" + std::to_string(r.session.seed) + "_event" + std::to_string(r.failure->event);
    fs::path whole = fs::path(RANDOM_PLAY_OUT_DIR) / (stem + ".txt");
    fs::path cut = fs::path(RANDOM_PLAY_OUT_DIR) / (stem + "_cut.txt");
    std::ofstream(whole) << r.script();
    std::ofstream(cut) << randomplay::shrink(r, kShrinkReplays);
    return whole.string() + " (cut down: " + cut.string() + ")";
}

TEST(RandomPlayer, KeepsEveryInvariantOverSeededRuns) {
    const int events = eventsFromEnvironment();
    randomplay::PlayStats sum;
    for (std::uint64_t seed : seedsFromEnvironment()) {
        randomplay::PlayerOptions o;
        o.seed = seed;
        o.events = events;
        o.preludeAtMost = kPreludeAtMost;
        randomplay::PlayResult r = randomplay::playRandomly(o);
        if (r.failure)
            ADD_FAILURE() << r.failure->report << "The session as a runner script: " << keepScript(r);
        sum.events += r.stats.events;
        sum.onPlayScreen += r.stats.onPlayScreen;
        sum.overHelp += r.stats.overHelp;
        sum.underDialog += r.stats.underDialog;
        sum.drags += r.stats.drags;
        sum.arrowHolds += r.stats.arrowHolds;
    }
    // A player that no longer reaches the play screen, the overlays and the bar tests little.
    EXPECT_GT(sum.onPlayScreen, sum.events / 5) << "events on the play screen with nothing over it";
    EXPECT_GT(sum.overHelp, sum.events / 5) << "events over the help overlay or its panels";
    EXPECT_GT(sum.underDialog, sum.events / 20) << "events under the dialog";
    EXPECT_GT(sum.drags, sum.events / 200);
    EXPECT_GT(sum.arrowHolds, sum.events / 200);
    std::printf(
        "%d events: %d on the play screen, %d over the help overlay, %d under the dialog, %d drags, "
        "%d arrow holds\n",
        sum.events, sum.onPlayScreen, sum.overHelp, sum.underDialog, sum.drags, sum.arrowHolds);
}

// Seeds that start on the title screen, one with the probe answered; and
// one that plays the level's script first.
struct Replayed {
    std::uint64_t seed;
    bool probeAnswers;
    int preludeHeld;
    randomplay::PlayerOptions options() const {
        randomplay::PlayerOptions o;
        o.seed = seed;
        o.events = kReplayedEvents;
        o.probeAnswers = probeAnswers;
        o.preludeHeld = preludeHeld;
        return o;
    }
};
const Replayed kReplayed[] = {
    {.seed = 7, .probeAnswers = false, .preludeHeld = 0},
    {.seed = 8, .probeAnswers = true, .preludeHeld = 0},
    {.seed = 9, .probeAnswers = false, .preludeHeld = 5},
};

TEST(RandomPlayer, TheSameSeedPlaysTheSameGameAndItsScriptPlaysItAgain) {
    for (const Replayed& row : kReplayed) {
        const randomplay::PlayerOptions o = row.options();
        SCOPED_TRACE("seed " + std::to_string(o.seed));
        randomplay::PlayResult first = randomplay::playRandomly(o), second = randomplay::playRandomly(o);
        ASSERT_FALSE(first.failure) << first.failure->report;
        ASSERT_EQ(first.stats.restarts, 0) << "the app exited: the script holds only the last session";
        EXPECT_EQ(first.script(), second.script());
        EXPECT_EQ(first.finalState, second.finalState);
        // The script, played on a fresh session of the same seed, ends where the run ended.
        randomplay::PlaySession again(first.session);
        std::string error;
        ASSERT_TRUE(again.play(first.script(), error)) << error;
        EXPECT_EQ(randomplay::standingOf(again), first.finalState.substr(0, first.finalState.find(" at ")));
    }
}

TEST(RandomPlayer, AScriptOfAnOfflineRunPlaysTheSameInTheRunner) {
    const randomplay::PlayerOptions o = kReplayed[0].options();
    randomplay::PlayResult r = randomplay::playRandomly(o);
    ASSERT_FALSE(r.failure) << r.failure->report;
    fs::path dir = fs::temp_directory_path() / "random_play_runner";
    fs::create_directories(dir);
    std::ofstream(dir / "run.txt") << r.script() << "print screen\nprint gcount\nprint Pause\n";
    std::string cmd = "'" ROOM_RUNNER "' --seed " + std::to_string(o.seed) + " '" + (dir / "run.txt").string() +
                      "' > '" + (dir / "out.txt").string() + "' 2>&1";
    int raw = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    std::stringstream out;
    out << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out.str();
    // The player's final state names the screen and the play timer; the runner prints them.
    std::string state = r.finalState;
    std::string screen = state.substr(0, state.find(' '));
    std::string gcount = state.substr(state.rfind("gcount ") + 7);
    EXPECT_NE(out.str().find("screen = \"" + screen + "\""), std::string::npos) << out.str() << "\nwanted " << state;
    EXPECT_NE(out.str().find("gcount = " + gcount + "\n"), std::string::npos) << out.str() << "\nwanted " << state;
}

}  // namespace
