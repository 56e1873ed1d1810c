// The whole native program in a real X server (Xvfb), with SDL's dummy audio:
// the window opens, frames are drawn and shown, injected input travels
// through SDL's queue into the game, and the program exits with 0.
#include <gtest/gtest.h>

#include "hosts_common/catalogue_server_process.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "hosts/common/image_decoder.h"

namespace {

// What the game does with the injected tap (a mouse click on the title
// screen's Play button) and the later touch (on the how-to-play screen's
// Start button): the objects under them and the trace lines of the game's
// reactions. Update these when the screens' layout changes.
constexpr const char* kTapPoint = "310,192";
constexpr const char* kTapTarget = "root.gameAll.playbtn";
constexpr const char* kTapReaction = "screen how";
constexpr const char* kTouchPoint = "574,424";
constexpr const char* kTouchTarget = "root.gameAll.skipbtn";
constexpr const char* kTouchReaction = "screen game";

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun run(const std::string& command) {
    ProgramRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool onPath(const char* tool) { return run(std::string("command -v ") + tool + " >/dev/null").exitCode == 0; }

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::shared_ptr<const rt::Image> readPng(const std::string& path) {
    hosts::ImageLimits big{std::size_t(32) << 20, 8192, 8192};
    return hosts::decodeImage(readFile(path), big).image;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class NativeUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/room_native_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Settings that point every outside service at a port where nothing listens.
        std::ofstream(dir_ + "/settings.txt") << "urlPath = http://127.0.0.1:9/amfphp/gateway.php\n"
                                                 "catalogueHost = http://127.0.0.1:9\n";
        env_ = "SDL_AUDIODRIVER=dummy ";
        // Under the sanitizers the program is still checked for memory errors, but
        // not for leaks: the X11 and GL libraries SDL loads leak at unload, out of
        // reach of suppressions. Our own code's leaks are checked in-process by
        // the unit tests.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            env_ += std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0 ";
    }
    void TearDown() override { run("rm -rf '" + dir_ + "'"); }

    // Runs the program under Xvfb with the x11 driver; where that cannot
    // work, with SDL's dummy video driver, and says so.
    ProgramRun program(const std::string& args) {
        std::string exe = std::string(ROOM_NATIVE_EXE) + " --settings '" + dir_ + "/settings.txt' " + args;
        if (onPath("xvfb-run")) {
            // Display numbers searched from one of our own, so parallel tests do not race for :99.
            std::string display = std::to_string(100 + getpid() % 800);
            ProgramRun r = run("xvfb-run -a -n " + display + " -s '-screen 0 1280x800x24' env " + env_ +
                               "SDL_VIDEODRIVER=x11 " + exe);
            if (!has(r.output, "cannot open a window") && !has(r.output, "cannot start SDL")) return r;
            std::printf("x11 under Xvfb failed, trying the dummy video driver:\n%s\n", r.output.c_str());
        } else {
            std::printf("xvfb-run is not installed (scripts/setup.sh installs it); using the dummy video driver\n");
        }
        return run("env " + env_ + "SDL_VIDEODRIVER=dummy " + exe);
    }

    std::string dir_, env_;
};

TEST_F(NativeUnderXvfb, OpensDrawsTakesInputAndExits) {
    std::string shown = dir_ + "/window.png", canvas = dir_ + "/canvas.png";
    ProgramRun r =
        program(std::string("--trace --no-browser --frames 90 --snapshot '") + shown + "' --canvas-snapshot '" +
                canvas + "' --inject 10:tap:" + kTapPoint + " --inject 20:touch:" + kTouchPoint +
                " --inject 40:key:escape --inject 50:background --inject 55:foreground");
    SCOPED_TRACE(r.output);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(has(r.output, "host: window 800x480 points, 800x480 pixels"));
    EXPECT_TRUE(has(r.output, std::string("host: press ") + kTapPoint + " on " + kTapTarget));
    EXPECT_TRUE(has(r.output, kTapReaction)) << "the tap reached the game";
    EXPECT_TRUE(has(r.output, std::string("host: touch ") + kTouchPoint + " on " + kTouchTarget));
    EXPECT_FALSE(has(r.output, "dialog shown\n") && r.output.find("dialog shown") < r.output.find(kTapReaction))
        << "no pause dialog before the first tap: opening the window is not a return from the background";
    EXPECT_TRUE(has(r.output, kTouchReaction)) << "the touch reached the game";
    EXPECT_TRUE(has(r.output, "host: key BACK"));
    EXPECT_TRUE(has(r.output, "host: background"));
    EXPECT_TRUE(has(r.output, "host: foreground"));

    auto window = readPng(shown);
    auto drawn = readPng(canvas);
    ASSERT_TRUE(window && drawn) << "both snapshots are PNG";
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 480);
    std::set<rt::Argb> colours(window->pixels.begin(), window->pixels.end());
    EXPECT_GT(colours.size(), 50u) << "a drawn picture, not a blank window";
    // The window shows exactly what Cairo drew: the texture upload keeps
    // every pixel and its byte order.
    ASSERT_EQ(drawn->pixels.size(), window->pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < drawn->pixels.size(); ++i) differing += drawn->pixels[i] != window->pixels[i];
    EXPECT_EQ(differing, 0u);

    // Closing the window ends the program with 0 before its frames are done.
    ProgramRun closed = program("--trace --no-browser --frames 100000 --inject 5:quit");
    SCOPED_TRACE(closed.output);
    EXPECT_EQ(closed.exitCode, 0);
}

TEST_F(NativeUnderXvfb, MalformedSettingsGiveOneLineAndTheDefaults) {
    std::ofstream(dir_ + "/settings.txt") << "catalogueHost http://nowhere\n";
    ProgramRun r = program("--no-browser --frames 3");
    SCOPED_TRACE(r.output);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(has(r.output, "settings.txt:1: expected key = value")) << "names the file and the line";
    EXPECT_TRUE(has(r.output, "using the default settings"));
}

TEST(NativeCommandLine, UnknownOptionExitsWithUsageError) {
    ProgramRun r = run(std::string(ROOM_NATIVE_EXE) + " --no-such-option");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(has(r.output, "unknown option"));
}

}  // namespace

#ifdef ROOM_RUNNER
namespace {

// A points script of the runner (room_runner --points) as the native host's
// injections: each input at the display frame the runner made it after, a
// finger held for presses, strokes and follows.
std::string injectionsOf(const std::string& points, long& frames) {
    const double frameUs = 1e6 / 30;
    double nowUs = 0;
    frames = 0;
    auto framesAt = [&](double us) { return long(std::floor(us / frameUs + 1e-9)); };
    std::ostringstream out;
    std::istringstream in(points);
    // Window points are whole numbers.
    auto round = [](const std::string& xy) {
        double x = std::atof(xy.c_str()), y = std::atof(xy.substr(xy.find(',') + 1).c_str());
        return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
    };
    auto at = [&](const std::string& p) { return round(p.substr(1)); };
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string verb, a, to, b;
        w >> verb >> a >> to >> b;
        if (verb == "wait") {
            double v = std::atof(a.c_str());
            if (a.size() > 2 && a.compare(a.size() - 2, 2, "ms") == 0) {
                nowUs += v * 1000;
                frames = framesAt(nowUs);
            } else {
                frames += long(v);
                nowUs = frames * frameUs;
            }
        } else if (verb == "tap") {
            out << frames << ":down:" << at(a) << "\n" << frames << ":up:" << at(a) << "\n";
        } else if (verb == "press" || verb == "move" || verb == "release") {
            out << frames << ":" << (verb == "press" ? "down" : verb == "move" ? "move" : "up") << ":" << at(a) << "\n";
        } else if (verb == "drag") {
            // The runner's stroke: down, a frame, then a move and a frame each of 8 steps, then up.
            double ax = std::atof(at(a).c_str()), ay = std::atof(at(a).substr(at(a).find(',') + 1).c_str());
            double bx = std::atof(at(b).c_str()), by = std::atof(at(b).substr(at(b).find(',') + 1).c_str());
            out << frames << ":down:" << std::lround(ax) << "," << std::lround(ay) << "\n";
            for (int i = 1; i <= 8; ++i)
                out << frames + i << ":move:" << std::lround(ax + (bx - ax) * i / 8) << ","
                    << std::lround(ay + (by - ay) * i / 8) << "\n";
            frames += 9;
            nowUs = frames * frameUs;
            out << frames << ":up:" << std::lround(bx) << "," << std::lround(by) << "\n";
        } else if (verb == "key" && a == "back") {
            out << frames << ":key:escape\n";
        } else if (verb == "type") {
            out << frames << ":text:" << line.substr(5) << "\n";
        }
    }
    return out.str();
}

}  // namespace

// A runner script as the native host's injections, written into the test's folder.
long injectScript(const std::string& dir, const std::string& script, const std::string& runnerArgs = "") {
    ProgramRun points = run("cd '" + dir + "' && '" ROOM_RUNNER "' " + runnerArgs + " --points points.txt '" + script + "'");
    EXPECT_EQ(points.exitCode, 0) << points.output;
    long frames = 0;
    std::ofstream(dir + "/inject.txt") << injectionsOf(readFile(dir + "/points.txt"), frames);
    return frames;
}

// The help overlay's catalogue against the local catalogue server, a tap on an
// icon, and the walkthrough opened and closed by its button and by BACK.
TEST_F(NativeUnderXvfb, ShowsTheCatalogueOfTheLocalServerAndOpensAndClosesTheWalkthrough) {
    if (std::getenv("ASAN_OPTIONS")) GTEST_SKIP() << "the sanitizer build checks the extras in-process";
    CatalogueServer server;
    ASSERT_GT(server.port(), 0) << "the catalogue server did not start";
    std::ofstream(dir_ + "/settings.txt") << "urlPath = " << server.url("/amfphp/gateway.php") << "\n"
                                          << "catalogueHost = " << server.url("") << "\n";
    long frames = injectScript(dir_, ROOM_EXTRAS_SCRIPT);
    ProgramRun r = program("--trace --no-browser --fixed-step --seed 1 --frames " + std::to_string(frames + 10) +
                           " --inject-file '" + dir_ + "/inject.txt'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "catalogue feed: 14 games")) << r.output;
    EXPECT_TRUE(has(r.output, "catalogue icon 10: ")) << r.output;
    EXPECT_TRUE(has(r.output, "url: open " + server.url("/store/"))) << r.output;
    EXPECT_TRUE(has(r.output, "url: open " + server.url("/admin/?page=counter&id="))) << r.output;
    const size_t opened = r.output.find("walkthrough opened");
    ASSERT_NE(opened, std::string::npos) << r.output;
    const size_t closed = r.output.find("walkthrough closed", opened);
    ASSERT_NE(closed, std::string::npos) << "by its close button";
    const size_t reopened = r.output.find("walkthrough opened", closed);
    ASSERT_NE(reopened, std::string::npos);
    EXPECT_NE(r.output.find("walkthrough closed", reopened), std::string::npos) << "by BACK";
}

// The whole level, as the runner plays it, played again in the native window
// with a finger, on the game's own clock and the runner's seed.
TEST_F(NativeUnderXvfb, PlaysTheWholeLevelToTheCongratulationScreen) {
    // Three thousand frames drawn by Cairo: minutes under the sanitizers. There the
    // level is played in-process by the room_level trace test instead.
    if (std::getenv("ASAN_OPTIONS")) GTEST_SKIP() << "the sanitizer build plays the level through the runner";
    long frames = injectScript(dir_, ROOM_LEVEL_SCRIPT, "--seed 1 --events runner_events.txt");
    ProgramRun r = program("--trace --no-browser --fixed-step --seed 1 --frames " + std::to_string(frames + 30) +
                           " --inject-file '" + dir_ + "/inject.txt' --events '" + dir_ + "/native_events.txt'");
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    EXPECT_TRUE(has(r.output, "] screen cong")) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    // The game's own events are the runner's, line for line.
    std::istringstream runnerEvents(readFile(dir_ + "/runner_events.txt")), nativeEvents(readFile(dir_ + "/native_events.txt"));
    std::string a, b;
    for (int line = 1;; ++line) {
        bool moreA = bool(std::getline(runnerEvents, a)), moreB = bool(std::getline(nativeEvents, b));
        if (!moreA && !moreB) break;
        ASSERT_EQ(moreA ? a : "<end>", moreB ? b : "<end>") << "event " << line << " differs (runner, native)";
    }
}
#endif
