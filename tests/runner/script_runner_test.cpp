// The runner carrying out scripts against the demo scene.
#include <gtest/gtest.h>

#include <sstream>

#include "game/demo_scene.h"
#include "hosts/headless/runner/script_runner.h"
#include "runtime/platform.h"

namespace {

// The demo scene asks the platform for a sound; nothing else is used here.
class SilentPlatform : public rt::Platform {
public:
    // The names passed to playSound, in call order, for the tests to compare.
    std::vector<std::string> sounds;
    void registerSound(const std::string&, std::shared_ptr<const rt::PcmSound>) override {}
    // Gives the same handle for each call, so handles cannot tell two sounds apart.
    rt::SoundHandle playSound(const std::string& name, double, bool) override {
        sounds.push_back(name);
        return 1;
    }
    void setSoundVolume(rt::SoundHandle, double) override {}
    void stopSound(rt::SoundHandle) override {}
    void stopAllSounds() override {}
    // The callback is dropped without being called, so a request made here never completes.
    // decodeImage below does the same.
    void httpGet(const rt::HttpRequest&, rt::Function<void(const rt::HttpResult&)>) override {}
    std::optional<rt::XmlElement> parseXml(const std::string&) override { return std::nullopt; }
    void decodeImage(const std::string&, rt::Function<void(std::shared_ptr<const rt::Image>)>) override {}
    bool openUrl(const std::string&) override { return false; }
    bool openWebView(const std::string&) override { return false; }
    void closeWebView() override {}
    bool webViewOpen() const override { return false; }
    std::unique_ptr<rt::VideoPlayer> createVideoPlayer(const std::string&,
                                                       rt::Function<void(rt::VideoEvent, int)>) override {
        return nullptr;
    }
    void keepAwake(bool) override {}
    void exitApp() override {}
    void debugLog(const std::string&) override {}
    // Answers with the caller's own default, so no setting from the machine can change a test.
    std::string setting(const std::string&, const std::string& fallback) const override { return fallback; }
};

// Gives each test a newly started demo scene and plays scripts on it. What the script causes is
// collected in out, trace, snapshots, pumps and the platform's sounds, which the tests then
// compare.
class Runner : public ::testing::Test {
protected:
    // Declared before the stage built from it: members are destroyed in reverse order, so the
    // library outlives the stage.
    rt::SymbolLibrary lib;
    std::unique_ptr<rt::Stage> stage;
    SilentPlatform platform;
    std::ostringstream out;
    std::vector<std::string> trace;
    int pumps = 0;
    std::vector<std::string> snapshots;

    // The symbols are defined before the scene starts, and the trace sink is attached before it
    // too, so lines traced during the start would be collected.
    void SetUp() override {
        game::defineDemoSymbols(lib);
        // 30 is the frame rate: the clock test below expects 37 frames from 1250 ms.
        stage = std::make_unique<rt::Stage>(lib, 30, 1);
        stage->setTraceSink([this](const std::string& l) { trace.push_back(l); });
        game::startDemoScene(*stage, platform);
    }
    // Parses and then plays a script, reporting either kind of failure through the same err. A
    // parse error returns before any command has run. The stage is kept between calls, so a second
    // run in one test goes on from where the first left it.
    bool run(const std::string& script, runner::ParseError& err) {
        std::vector<runner::Command> cmds;
        if (!runner::parseScript(script, cmds, err)) return false;
        // Only pump and snapshot are filled in. The test of the set command relies on there being
        // no hook for flags.
        runner::RunnerHooks hooks;
        hooks.pump = [this](double) { ++pumps; };
        // Notes the file name and reports success without writing an image.
        hooks.snapshot = [this](const std::string& f, std::string&) {
            snapshots.push_back(f);
            return true;
        };
        runner::ScriptRunner r(*stage, hooks, out);
        return r.run(cmds, err);
    }
};

// One script reads the roller, taps the button, waits and reads again, so the printed values show
// the tap's effect: the label goes from a1 to a3.
TEST_F(Runner, TapsPrintsAndWaitsDriveTheScene) {
    runner::ParseError err;
    ASSERT_TRUE(run("print roller.currentLabel\n"
                    "tap rollbtn\n"
                    "wait 20f\n"
                    "print roller.currentLabel\n"
                    "print roller.currentFrame\n"
                    "print rollerLabel\n"
                    "print rollbtn.visible\n"
                    "print title.text\n"
                    "print roller.ball.x\n"
                    "snapshot shot.png\n",
                    err))
        << err.line << ": " << err.message;
    // Text values are printed in quotes, numbers and booleans without. A name with no dot, such as
    // rollerLabel, is printed as a field.
    EXPECT_EQ(out.str(),
              "roller.currentLabel = \"a1\"\n"
              "roller.currentLabel = \"a3\"\n"
              "roller.currentFrame = 12\n"
              "rollerLabel = \"a3\"\n"
              "rollbtn.visible = true\n"
              "title.text = \"Runtime demo\"\n"
              "roller.ball.x = 680\n");
    EXPECT_EQ(platform.sounds, (std::vector<std::string>{"butsound"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"demo roller at a3"}));
    EXPECT_EQ(snapshots, (std::vector<std::string>{"shot.png"}));
    // A lower bound, since the 20-frame wait alone must pump the host that often and other
    // commands may add to it.
    EXPECT_GE(pumps, 20) << "the host is pumped between frames";
}

TEST_F(Runner, WaitInMillisecondsAdvancesTheVirtualClock) {
    runner::ParseError err;
    ASSERT_TRUE(run("wait 250ms\nwait 1s\n", err));
    EXPECT_DOUBLE_EQ(stage->now(), 1250);
    // 1250 ms at 30 frames a second is 37.5 frames, and only the 37 whole ones have been played.
    EXPECT_EQ(stage->frameCount(), 37u);
}

TEST_F(Runner, CommandsThatCannotBeCarriedOutStopWithTheirLine) {
    struct Row {
        const char* script;
        int line;
        const char* fragment;
    };
    const Row rows[] = {
        {"wait 1f\ntap nothing.here\n", 2, "no such object: nothing.here"},
        {"print roller.nope\n", 1, "no property \"nope\" on roller"},
        {"print nofield\n", 1, "no such field: nofield"},
        {"print ghost.x\n", 1, "no such object: ghost"},
    };
    for (const Row& r : rows) {
        runner::ParseError err;
        EXPECT_FALSE(run(r.script, err)) << r.script;
        EXPECT_EQ(err.line, r.line) << r.script;
        EXPECT_NE(err.message.find(r.fragment), std::string::npos) << err.message;
    }
}

TEST_F(Runner, HiddenObjectsCannotBeTapped) {
    // Hides the parent while the script names its child: an object counts as hidden when something
    // above it is.
    stage->document()->childByName("rollbtn")->setVisible(false);
    runner::ParseError err;
    EXPECT_FALSE(run("tap rollbtn.face\n", err));
    EXPECT_NE(err.message.find("object not visible: rollbtn.face"), std::string::npos) << err.message;
}

// Points are refused outside the 800 by 480 stage, and named objects when they have been moved off
// it. For a drag this applies to the object where it starts.
TEST_F(Runner, WhatNoFingerCouldReachCannotBeTapped) {
    rt::DisplayObject* button = stage->document()->childByName("rollbtn");
    const double stageY = button->y();
    struct Row {
        const char* script;
        double y;  // where the button is put first
        const char* fragment;
    };
    const Row rows[] = {
        {"tap @900,100\n", stageY, "point outside the stage: @900,100"},
        {"press @-1,10\n", stageY, "point outside the stage"},
        {"tap rollbtn\n", 700, "object off the stage: rollbtn"},
        {"drag rollbtn to @10,10\n", -400, "object off the stage: rollbtn"},
    };
    for (const Row& r : rows) {
        // Set for each row, so the place given by the row before does not carry over.
        button->setY(r.y);
        runner::ParseError err;
        EXPECT_FALSE(run(r.script, err)) << r.script;
        EXPECT_NE(err.message.find(r.fragment), std::string::npos) << err.message;
    }
    // Back in its first place the button can be tapped again, which shows that the refusals came
    // from its position.
    button->setY(stageY);
    runner::ParseError err;
    EXPECT_TRUE(run("tap rollbtn\n", err)) << err.message;
}

TEST_F(Runner, ACoveredObjectCannotBeTapped) {
    // A panel laid over the whole stage takes the press where the button is.
    auto panel = std::make_shared<rt::DisplayObject>();
    // The name the error message is expected to report. The shape that is actually drawn has no
    // name of its own.
    panel->setName("panel");
    auto face = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer layer;
    layer.path.moveTo(0, 0).lineTo(800, 0).lineTo(800, 480).lineTo(0, 480).close();
    layer.filled = true;
    layer.fill = rt::Paint::solid(0xFF404040);
    face->layers.push_back(layer);
    panel->addChild(std::make_shared<rt::Shape>(face));
    // Added last, so it lies in front of the button.
    stage->document()->addChild(panel);
    runner::ParseError err;
    EXPECT_FALSE(run("tap rollbtn\n", err));
    EXPECT_NE(err.message.find("object covered: rollbtn (a press there reaches panel)"), std::string::npos)
        << err.message;
    // A hidden panel takes no press, so the same tap now gets through.
    panel->setVisible(false);
    EXPECT_TRUE(run("tap rollbtn\n", err)) << err.message;
}

// The line is well formed and parses. It is refused when run, because the hooks built in run()
// offer no way to set a flag.
TEST_F(Runner, FlagsAreSetThroughTheHostsHookOrRefused) {
    runner::ParseError err;
    EXPECT_FALSE(run("set MyVar.Move1 true\n", err));
    EXPECT_NE(err.message.find("cannot be set in this host"), std::string::npos) << err.message;
}

TEST_F(Runner, AGameErrorBecomesALineErrorNotACrash) {
    auto* roller = static_cast<rt::Clip*>(stage->document()->childByName("roller"));
    // Asks for a label the clip does not have, at a moment when the clip is playing and not while
    // a command is touching it.
    roller->addFrameScript(5, [roller] { roller->gotoAndStop("missing"); });
    runner::ParseError err;
    EXPECT_FALSE(run("tap rollbtn\nwait 10f\n", err));
    EXPECT_EQ(err.line, 2);
    EXPECT_NE(err.message.find("unknown label \"missing\""), std::string::npos) << err.message;
}

TEST_F(Runner, DragMovesInStepsOverSeveralFrames) {
    auto* ball = stage->document()->findPath("roller.ball");
    ball->setMouseEnabled(true);
    std::vector<double> xs;
    // Listens at the root, so it hears the moves whatever object lies under the pointer.
    stage->root().addEventListener(rt::EventType::TouchMove, "m",
                                   [&](rt::Event& e) { xs.push_back(e.stagePoint.x); });
    runner::ParseError err;
    // Taken before the script, so that the difference below counts the drag's frames alone.
    auto frames = stage->frameCount();
    ASSERT_TRUE(run("drag rollbtn to @480,150\n", err)) << err.message;
    // One move event for each step, with the last one exactly on the target point.
    EXPECT_EQ(xs.size(), size_t(runner::ScriptRunner::kDragSteps));
    EXPECT_DOUBLE_EQ(xs.back(), 480);
    // The drag takes one frame more than it has steps.
    EXPECT_EQ(stage->frameCount() - frames, std::uint64_t(runner::ScriptRunner::kDragSteps + 1));
}

}  // namespace
