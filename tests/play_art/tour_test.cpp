// The play tour script as the runner plays it on the real game: it runs to
// its end, the views and the held items it prints are those its taps and
// swipes lead to, and each of its snapshots holds a picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines the script's print commands wrote, in order.
std::vector<std::string> printed(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("gameAll.", 0) == 0) lines.push_back(l);
    return lines;
}

TEST(PlayTour, WalksTheWallsTakesThePickupsInspectsAndOpensTheHelp) {
    fs::path script = fs::path(PLAY_SCRIPTS_DIR) / "play_tour.txt";
    ASSERT_TRUE(fs::exists(script)) << script;
    fs::path dir = fs::temp_directory_path() / "play_tour";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string cmd =
        "cd '" + dir.string() + "' && '" ROOM_RUNNER "' --seed 1 '" + script.string() + "' > out.txt 2> err.txt";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << slurp(dir / "err.txt");

    const std::vector<std::string> want = {
        "gameAll.games.view = \"main\"",  // the set-up enters the first wall
        "gameAll.games.view = \"f3\"",    // three right arrows reach the last wall
        "gameAll.games.view = \"f3\"",    // a stroke to the left there goes nowhere
        "gameAll.games.view = \"main\"",  // three strokes to the right walk back
        "gameAll.games.view = \"f4\"",    // mv1 opens the side table
        "gameAll.games.held = \"Box2,Key1\"",
        "gameAll.games.view = \"f25\"",   // pressing Box2 in the bar inspects it
        "gameAll.games.view = \"f4\"",    // and its close button returns where it was opened
        "gameAll.games.instMc.y = 0",     // the instructions slid in
        "gameAll.games.instMc.y = -470",  // and back out of view
        "gameAll.games.catMc.y = 0",      // so did the category menu
        "gameAll.games.catMc.y = 600",        "gameAll.games.HelpMc.visible = false",
        "gameAll.games.view = \"main\"",  // back in the game where the help was opened
    };
    EXPECT_EQ(printed(slurp(dir / "out.txt")), want);

    std::istringstream lines(slurp(script));
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("snapshot ", 0) != 0) continue;
        fs::path png = dir / l.substr(9);
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_GT(fs::file_size(png), 10000u) << png;
    }
    fs::remove_all(dir);
}

}  // namespace
