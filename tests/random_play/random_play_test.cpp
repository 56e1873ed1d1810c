// Seeded runs of the random player over the whole game, the invariants
// checked after every step. ROOM_RANDOM_SEEDS ("1-6" or "2,9,14") and
// ROOM_RANDOM_EVENTS (events per seed) change the run; a failure writes the
// session as a runner script to <build>/random_play/ and names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "random_player.h"

namespace {

// The sanitizer build runs every test slower: fewer events keep it to seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultEvents = 150;
#else
constexpr int kDefaultEvents = 700;
#endif
constexpr std::uint64_t kDefaultSeeds[] = {1, 2, 3, 4, 5, 6};

std::vector<std::uint64_t> seedsFromEnvironment() {
    std::vector<std::uint64_t> seeds;
    const char* text = std::getenv("ROOM_RANDOM_SEEDS");
    if (!text || !*text) return {std::begin(kDefaultSeeds), std::end(kDefaultSeeds)};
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

std::string keepScript(const randomplay::PlayResult& r) {
    namespace fs = std::filesystem;
    fs::create_directories(RANDOM_PLAY_OUT_DIR);
    fs::path file = fs::path(RANDOM_PLAY_OUT_DIR) /
                    ("seed" + std::to_string(r.session.seed) + "_event" + std::to_string(r.failure->event) + ".txt");
    std::ofstream(file) << r.failure->script;
    return file.string();
}

TEST(RandomPlayer, KeepsEveryInvariantOverSeededRuns) {
    const int events = eventsFromEnvironment();
    int onPlay = 0, overHelp = 0, drags = 0, total = 0;
    for (std::uint64_t seed : seedsFromEnvironment()) {
        randomplay::PlayerOptions o;
        o.seed = seed;
        o.events = events;
        randomplay::PlayResult r = randomplay::playRandomly(o);
        if (r.failure) ADD_FAILURE() << r.failure->report << "The session as a runner script: " << keepScript(r);
        onPlay += r.stats.onPlayScreen;
        overHelp += r.stats.overHelp;
        drags += r.stats.drags;
        total += r.stats.events;
    }
    // A player that no longer reaches the play screen or the overlay tests little.
    EXPECT_GT(onPlay, total / 2) << "events on the play screen";
    EXPECT_GT(overHelp, total / 20) << "events over the help overlay or its panels";
    EXPECT_GT(drags, 0);
    std::printf("%d events: %d on the play screen, %d over the help overlay, %d drags\n", total, onPlay, overHelp,
                drags);
}

}  // namespace
