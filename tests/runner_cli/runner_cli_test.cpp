// The runner as a program: its exit status, its error lines, its snapshots,
// and the same trace from the same seed and script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The status stays -1 unless the process ended by
// exiting.
struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs the runner in `dir` with `args`, feeding `input` on standard input.
RunResult runRunner(const fs::path& dir, const std::string& args, const std::string& input = "") {
    // All three files lie in dir. The command below changes to that directory first and so can use
    // their bare names.
    fs::path inFile = dir / "stdin.txt", outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // program starts.
    std::ofstream(inFile) << input;
    // ROOM_RUNNER is a string literal joined to its neighbours by the preprocessor macro's
    // expansion. args goes in unquoted for the shell to split, so callers put their own quotes
    // around paths.
    std::string cmd = "cd '" + dir.string() + "' && '" ROOM_RUNNER "' " + args + " < stdin.txt > stdout.txt 2> stderr.txt";
    int raw = std::system(cmd.c_str());
    RunResult r;
    // std::system gives a wait status, not an exit code, and the code must be unpacked from it. An
    // end by a signal has no code and becomes -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // A file that cannot be opened reads as an empty string.
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

// Gives each test its own directory, named after the test, so the fixed file names of runRunner do
// not collide between tests.
class RunnerCli : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("runner_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it ended before TearDown, so a stale
        // snapshot cannot pass for a new one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Counts newline characters, so a last line without one is not counted.
int lineCount(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

TEST_F(RunnerCli, TheDemoScriptRunsSnapshotsAndReplaysToTheSameTrace) {
    std::string script = std::string(ROOM_SCRIPTS) + "/demo.txt";
    RunResult a = runRunner(dir, "--demo --trace --seed 7 '" + script + "'");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_TRUE(fs::exists(dir / "demo_start.png"));
    // The size bound rules out an empty or cut-off image without fixing its exact bytes.
    EXPECT_GT(fs::file_size(dir / "demo_rolled.png"), 1000u);
    // Runs in the same directory and overwrites the first run's files. Its output is already held
    // in a, so the two can still be compared.
    RunResult b = runRunner(dir, "--demo --trace --seed 7 '" + script + "'");
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out) << "same seed and script, same trace byte for byte";
    EXPECT_NE(a.out.find("roller.currentLabel = \"a3\""), std::string::npos) << a.out;
}

// A script name of "-" means standard input. The roller is still on frame 1 after two frames,
// since nothing has tapped the button.
TEST_F(RunnerCli, StandardInputServesAsTheScript) {
    RunResult r = runRunner(dir, "--demo -", "wait 2f\nprint roller.currentFrame\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "roller.currentFrame = 1\n");
}

// The error line starts with the script's name and the line number, here "-:2:" for standard
// input. The first row fails in parsing, the others while running, and both kinds give exit status
// 1.
TEST_F(RunnerCli, BadInputGivesOneErrorLineWithTheLineNumber) {
    struct Row {
        const char* script;
        const char* fragment;
    };
    const Row rows[] = {
        {"wait 1f\nfly @1,2\n", "-:2: unknown command \"fly\""},
        {"tap nowhere\n", "-:1: no such object: nowhere"},
        {"wait 3f\n\nprint roller.bogus\n", "-:3: no property \"bogus\" on roller"},
        {"snapshot /nonexistent-dir/x.png\n", "-:1: "},
    };
    for (const Row& row : rows) {
        RunResult r = runRunner(dir, "--demo -", row.script);
        EXPECT_EQ(r.status, 1) << row.script;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        // rfind from position 0 can match only at the start, so the fragment must open the error
        // output.
        EXPECT_EQ(r.err.rfind(row.fragment, 0), 0u) << r.err;
    }
}

// Plays a single symbol with no scene around it, under its own name as the path. Labels a1 to a5
// lie within its 16 frames.
TEST_F(RunnerCli, OneSymbolOfTheArtPlaysAsDeclared) {
    std::string script = std::string(ROOM_SCRIPTS) + "/drawer_sample.txt";
    RunResult r = runRunner(dir, "--symbol compartment1 '" + script + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "compartment1.currentLabel = \"a1\"\n"
              "compartment1.totalFrames = 16\n"
              "compartment1.currentLabel = \"a2\"\n"
              "compartment1.currentFrame = 8\n"
              "compartment1.currentLabel = \"a3\"\n"
              "compartment1.currentLabel = \"a4\"\n"
              "compartment1.currentLabel = \"a5\"\n"
              "compartment1.currentFrame = 16\n");
    EXPECT_GT(fs::file_size(dir / "drawer_open.png"), 1000u);
    EXPECT_GT(fs::file_size(dir / "drawer_closed.png"), 1000u);
    RunResult unknown = runRunner(dir, "--symbol no.such.symbol -", "wait 1f\n");
    EXPECT_EQ(unknown.status, 1) << "an unknown symbol is a clear failure";
}

// Status 2 means that the command line itself cannot be used. Status 1 means that it was
// understood but the script could not be read.
TEST_F(RunnerCli, BadArgumentsAndMissingScripts) {
    RunResult noScript = runRunner(dir, "");
    EXPECT_EQ(noScript.status, 2);
    RunResult badSeed = runRunner(dir, "--seed x -");
    EXPECT_EQ(badSeed.status, 2);
    RunResult unknown = runRunner(dir, "--fast -");
    EXPECT_EQ(unknown.status, 2);
    RunResult missing = runRunner(dir, "no-such-script.txt");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos);
}

TEST_F(RunnerCli, AMalformedSettingsFileIsOneLineAndTheDefaults) {
    // The first line is well formed and the second has no "=", so exactly one complaint is
    // expected.
    std::ofstream(dir / "settings.txt") << "urlPath = http://127.0.0.1:8765/amfphp/gateway.php\nthis line is wrong\n";
    RunResult r = runRunner(dir, "--demo --settings settings.txt -", "wait 1f\n");
    // A bad settings line is reported but does not stop the run.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
}

}  // namespace

namespace {

// The points file plays the same input by stage points: run again from it,
// the game gives the same trace.
TEST_F(RunnerCli, ThePointsFileReplaysTheSameInputByPoints) {
    // Plays the real game, not the demo scene: past the title, into a view and onto a key, whose
    // pickup the last line prints.
    const std::string script =
        "wait 2f\ntap gameAll.playbtn\ntap gameAll.skipbtn\nwait 3s\ntap gameAll.games.v_main.mv1\nwait 1f\n"
        "tap gameAll.games.v_f4.key1\nwait 1s\nprint gameAll.games.held\n";
    RunResult named = runRunner(dir, "--trace --points points.txt -", script);
    ASSERT_EQ(named.status, 0) << named.err;
    std::ifstream in(dir / "points.txt");
    std::string points((std::istreambuf_iterator<char>(in)), {});
    std::istringstream lines(points);
    // Where input goes must have become a point. Only print lines may still hold an object path,
    // because they name what to read and not where to press.
    for (std::string line; std::getline(lines, line);)
        if (line.find("gameAll.") != std::string::npos) EXPECT_EQ(line.rfind("print ", 0), 0u) << line;
    // Needed beside the loop above, which would pass on an empty file.
    EXPECT_NE(points.find("tap @"), std::string::npos) << points;
    RunResult replayed = runRunner(dir, "--trace points.txt");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, named.out);
    // Shows that the taps really picked up the key, so the equality above is not that of two runs
    // in which nothing happened.
    EXPECT_NE(named.out.find("held = \"Key1\""), std::string::npos) << named.out;
}

}  // namespace
