// The faults the random player found, each kept as the runner script it was
// cut down to (found/*.txt): replayed on the whole game, every invariant
// holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "random_player.h"

namespace {

namespace fs = std::filesystem;

// A found script names its session in a line "# session: seed N, probe offline|answered".
bool sessionOf(const std::string& script, randomplay::SessionConfig& out) {
    std::smatch m;
    static const std::regex line("# session: seed ([0-9]+), probe (offline|answered)");
    if (!std::regex_search(script, m, line)) return false;
    out.seed = std::stoull(m[1]);
    out.probeAnswers = m[2] == "answered";
    return true;
}

void replayEvery(const fs::path& folder) {
    int played = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".txt") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        randomplay::SessionConfig config;
        ASSERT_TRUE(sessionOf(text.str(), config)) << "no \"# session:\" line";
        std::string broke;
        for (const std::string& b : randomplay::replayChecked(text.str(), config)) broke += "  " + b + "\n";
        EXPECT_TRUE(broke.empty()) << "broke:\n" << broke;
        ++played;
    }
    EXPECT_GT(played, 0) << "no scripts in " << folder;
}

TEST(FoundByTheRandomPlayer, EachScriptKeepsEveryInvariant) { replayEvery(RANDOM_PLAY_FOUND_DIR); }

}  // namespace
