// The shell's flows and the room's chains as the runner plays them on the
// drawn screens: each script of tests/headless/scripts/shell_*.txt and
// room_*.txt gives, for seed 1, exactly the trace stored beside it (.trace). ROOM_UPDATE_TRACES=1 rewrites the
// stored traces from the runs (read the diff before committing them).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class ShellScript : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellScript, GivesItsStoredTrace) {
    std::string name = GetParam();
    fs::path scripts = SHELL_SCRIPTS_DIR;
    fs::path script = scripts / (name + ".txt");
    fs::path expectedFile = scripts / (name + ".trace");
    ASSERT_TRUE(fs::exists(script)) << script;
    fs::path dir = fs::temp_directory_path() / ("shell_script_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string cmd = "cd '" + dir.string() + "' && '" ROOM_RUNNER "' --trace --seed 1 '" + script.string() +
                      "' > out.txt 2> err.txt";
    int raw = std::system(cmd.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::string out = slurp(dir / "out.txt");
    ASSERT_EQ(status, 0) << slurp(dir / "err.txt");
    if (const char* update = std::getenv("ROOM_UPDATE_TRACES"); update && std::string(update) == "1") {
        std::ofstream(expectedFile, std::ios::binary) << out;
    }
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing (ROOM_UPDATE_TRACES=1 writes it)";
    std::vector<std::string> got = lines(out), want = lines(slurp(expectedFile));
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? got[i] : "<end>";
        std::string w = i < want.size() ? want[i] : "<end>";
        ASSERT_EQ(g, w) << name << ".trace differs at line " << i + 1;
    }
    // Snapshots named in the script were written and hold a picture.
    for (const std::string& l : lines(slurp(script))) {
        if (l.rfind("snapshot ", 0) != 0) continue;
        fs::path png = dir / l.substr(9);
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_GT(fs::file_size(png), 10000u) << png;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Flows, ShellScript,
                         ::testing::Values("shell_flow", "shell_back", "shell_background", "shell_stretch",
                                           "shell_tour", "room_masks", "room_escape", "room_level"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
