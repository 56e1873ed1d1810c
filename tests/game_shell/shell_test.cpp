// Start-up, screens, the pause/exit dialog, BACK, background and foreground,
// the probe, the rating prompt, the layout and reset.
#include "shell_fixture.h"

namespace {

using shellfix::ShellTest;

TEST_F(ShellTest, StartUpShowsTheTitleScreenOneFrameLaterWithTheMusicPlaying) {
    stage = std::make_unique<rt::Stage>(lib, 30, 1);
    platform = std::make_unique<hosts::HeadlessPlatform>([this](const std::string& l) { trace.push_back(l); });
    registerSounds();
    game::startApp(*stage, *platform);
    EXPECT_EQ(flow().currentFrame(), 1) << "the start-up frame";
    EXPECT_EQ(musicLoops(), 1);
    EXPECT_TRUE(platform->keptAwake());
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(flow().soundMc()->visible());
    EXPECT_EQ(root().netStatus, 0) << "the probe is pending";
    stage->advanceFrames(1);
    EXPECT_EQ(flow().screen(), "start");
    stage->advanceFrames(3);
    EXPECT_EQ(flow().screen(), "start") << "the title screen stops there";
}

TEST_F(ShellTest, ScreensFollowTheirControls) {
    startApp();
    struct Step {
        const char* control;
        const char* screen;
    };
    const Step steps[] = {{"gameAll.insbtn", "ins"}, {"gameAll.backBut", "start"}, {"gameAll.playbtn", "how"},
                          {"gameAll.skipbtn", "game"}};
    for (const Step& s : steps) {
        tap(s.control);
        EXPECT_EQ(flow().screen(), s.screen) << s.control;
    }
    ASSERT_NE(flow().games(), nullptr) << "the game screen holds GameScreen";
}

TEST_F(ShellTest, BackFromTheTitleRaisesTheDialogAndASecondBackPassesToTheSystem) {
    startApp();
    EXPECT_TRUE(back());
    EXPECT_TRUE(dialogShown());
    EXPECT_TRUE(flow().Pause);
    EXPECT_EQ(flow().backButOpt, 1);
    EXPECT_EQ(musicLoops(), 0) << "the dialog silences everything";
    EXPECT_FALSE(back()) << "the second BACK is the system's";
    tap("gameAll.exitBg.conBtn");
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(flow().Pause);
    EXPECT_EQ(flow().backButOpt, 0);
    EXPECT_EQ(musicLoops(), 1);
}

TEST_F(ShellTest, AProbeAnsweredWithAnyLargeBodyIsASuccess) {
    probeAnswer = [](const std::string&) -> std::optional<rt::HttpResult> {
        rt::HttpResult r;
        r.ok = true;
        r.status = 200;
        r.body.assign(200 * 1024, 'x');  // over any cap: the body is never read
        return r;
    };
    startApp();
    wait(100);
    EXPECT_EQ(root().netStatus, 1);
}

TEST_F(ShellTest, TheTraceSaysWhenTheDialogIsNotShown) {
    startApp();
    flow().Pause = true;  // paused, the game not disabled: the dialog stays away
    flow().gameDisable = false;
    flow().gamepfun();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(countTrace("dialog shown"), 0u);
    EXPECT_EQ(countTrace("dialog not shown: paused"), 1u);
}

TEST_F(ShellTest, BackDuringPlayPausesTheTimerAndContinueRestartsTheMusicFromItsBeginning) {
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    wait(2100);
    EXPECT_EQ(game::MyVar.gcount, 2);
    size_t starts = countTrace("sound start bg volume=0.5 loop=1 handle=1");
    EXPECT_EQ(starts, 1u);
    back();
    wait(3000);
    EXPECT_EQ(game::MyVar.gcount, 2) << "paused seconds are not counted";
    tap("gameAll.exitBg.conBtn");
    EXPECT_EQ(musicLoops(), 1);
    // A new playback of bg, not a resumed one.
    EXPECT_EQ(platform->sounds().begin()->second.name, "bg");
    EXPECT_NE(platform->sounds().begin()->first, 1);
    wait(1000);
    EXPECT_EQ(game::MyVar.gcount, 3);
}

TEST_F(ShellTest, BackOverTheMoreAppsPageOnlyClosesThePage) {
    startApp();
    tap("gameAll.NewAppMc");
    EXPECT_TRUE(root().sw_view);
    EXPECT_TRUE(platform->webViewOpen());
    EXPECT_EQ(platform->webViewUrl(), "http://127.0.0.1:8765/ourapp_mobile.html");
    EXPECT_TRUE(back());
    EXPECT_FALSE(root().sw_view);
    EXPECT_FALSE(platform->webViewOpen());
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(flow().screen(), "start");
}

TEST_F(ShellTest, AMoreAppsPageThatDidNotOpenLeavesBackToTheDialog) {
    settings.set("moreAppsUrl", "javascript:alert(1)");
    startApp();
    tap("gameAll.NewAppMc");
    EXPECT_FALSE(platform->webViewOpen());
    EXPECT_FALSE(root().sw_view) << "no page over the game";
    EXPECT_TRUE(back());
    EXPECT_TRUE(dialogShown()) << "BACK raises the dialog as on any title screen";
}

TEST_F(ShellTest, BackgroundAndReturnShowTheDialogWithTheMusicSilentUntilContinue) {
    startApp();
    stage->setActive(false);
    EXPECT_TRUE(root().sndVar);
    EXPECT_EQ(musicLoops(), 0);
    EXPECT_FALSE(dialogShown()) << "not yet: only on the way back";
    stage->setActive(true);
    EXPECT_FALSE(root().sndVar);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(musicLoops(), 0);
    // The dialog the return raised counts as raised by BACK: the first BACK
    // after the return acts, going to the system, as a second BACK would.
    EXPECT_FALSE(back()) << "the first BACK after a return must act, not need a second press";
    EXPECT_TRUE(dialogShown());
    tap("gameAll.exitBg.conBtn");
    EXPECT_EQ(musicLoops(), 1);
}

TEST_F(ShellTest, ExitEndsTheApp) {
    startApp();
    back();
    tap("gameAll.exitBg.exitBtn");
    EXPECT_TRUE(platform->exited());
}

struct ProbeCase {
    const char* name;
    bool answers;    // a responder answer at all (false: the request hangs)
    bool ok;         // the answer is a complete response
    double waitMs;
    int netStatus;
};

class Probe : public ShellTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probe, OutcomeSetsNetStatusOnce) {
    const ProbeCase& c = GetParam();
    probeAnswer = [c](const std::string&) -> std::optional<rt::HttpResult> {
        if (!c.answers) return std::nullopt;
        rt::HttpResult r;
        r.ok = c.ok;
        r.status = c.ok ? 200 : 0;
        r.error = c.ok ? "" : "connection refused";
        return r;
    };
    startApp();
    wait(c.waitMs);
    EXPECT_EQ(root().netStatus, c.netStatus);
    EXPECT_EQ(root().ratingPrompt() != nullptr, c.netStatus == 1) << "the prompt exists only after a success";
}

INSTANTIATE_TEST_SUITE_P(Shell, Probe,
                         ::testing::Values(ProbeCase{"succeeded", true, true, 100, 1},
                                           ProbeCase{"failed", true, false, 100, 2},
                                           ProbeCase{"pending", false, false, 4000, 0},
                                           ProbeCase{"hanging", false, false, 5100, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TheRateButtonWaitsForTheProbe) {
    probeAnswer = [](const std::string&) -> std::optional<rt::HttpResult> { return std::nullopt; };
    startApp();
    tap("gameAll.wmc");
    EXPECT_TRUE(platform->openedUrls().empty()) << "pending probe: nothing opens";
    // Same again with a probe that succeeds.
    probeAnswer = [](const std::string&) -> std::optional<rt::HttpResult> {
        rt::HttpResult r;
        r.ok = true;
        r.status = 200;
        return r;
    };
    game::MyVar = game::MyVarRecord();
    stage.reset();
    startApp();
    wait(100);
    tap("gameAll.wmc");
    ASSERT_EQ(platform->openedUrls().size(), 1u);
    EXPECT_EQ(platform->openedUrls()[0], "http://127.0.0.1:8765/rate.html");
}

TEST_F(ShellTest, CountedBackPressesBringUpTheRatingPromptUntilRateNow) {
    startApp();
    wait(100);
    ASSERT_EQ(root().netStatus, 1);
    auto* prompt = root().ratingPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->showing());
    back();  // use 1; raises the dialog
    tap("gameAll.exitBg.conBtn");
    back();  // use 2: the prompt shows itself
    EXPECT_TRUE(prompt->showing());
    auto* title = dynamic_cast<rt::TextField*>(find("ratingDialog.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Rate This App");
    EXPECT_EQ(static_cast<rt::TextField*>(find("ratingDialog.rateBtn.label"))->text(), "Rate Now");
    tap("ratingDialog.rateBtn");
    EXPECT_FALSE(prompt->showing());
    ASSERT_EQ(platform->openedUrls().size(), 1u);
    EXPECT_FALSE(prompt->autoPrompt());
    for (int i = 0; i < 6; ++i) {
        tap("gameAll.exitBg.conBtn");
        back();
    }
    EXPECT_FALSE(prompt->showing()) << "after Rate Now the prompt never comes back";
}

TEST_F(ShellTest, BackOverTheRatingPromptClosesItAsAskMeLaterAndNothingElse) {
    startApp();
    wait(100);
    auto* prompt = root().ratingPrompt();
    ASSERT_NE(prompt, nullptr);
    back();
    tap("gameAll.exitBg.conBtn");
    back();  // the prompt shows itself over the raised dialog
    ASSERT_TRUE(prompt->showing());
    const bool dialogBefore = dialogShown();
    const int optBefore = flow().backButOpt;
    EXPECT_TRUE(back()) << "the game takes that BACK";
    EXPECT_FALSE(prompt->showing());
    EXPECT_EQ(dialogShown(), dialogBefore) << "nothing else changes";
    EXPECT_EQ(flow().backButOpt, optBefore);
    EXPECT_TRUE(platform->openedUrls().empty());
    EXPECT_TRUE(prompt->autoPrompt()) << "asked later, it may come back";
}

TEST_F(ShellTest, TheLayoutStretchesEachAxisOnItsOwn) {
    startApp();
    stage->resize(1600, 480);
    EXPECT_DOUBLE_EQ(flow().scaleX(), 2);
    EXPECT_DOUBLE_EQ(flow().scaleY(), 1);
    EXPECT_DOUBLE_EQ(flow().y(), 0);
    stage->resize(400, 960);
    EXPECT_DOUBLE_EQ(flow().scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(flow().scaleY(), 2);
    EXPECT_EQ(flow().screen(), "start") << "nothing else is reset";
}

TEST_F(ShellTest, PlayAgainResetsTheGameAndKeepsTheReturnView) {
    startApp();
    for (const auto& f : game::progressFlags()) game::MyVar.*f.field = true;
    game::MyVar.gcount = 65;
    game::MyVar.Minutes = "01";
    game::MyVar.Seconds = "05";
    game::MyVar.MilliSeconds = 65000;
    game::MyVar.FinalGameScore = true;
    game::MyVar.IsClick = true;
    game::MyVar.cframe = 14;
    flow().gotoScreen("cong");
    tap("gameAll.plyAgain");
    EXPECT_EQ(flow().screen(), "start");
    for (const auto& f : game::progressFlags()) EXPECT_FALSE(game::MyVar.*f.field) << f.name;
    EXPECT_EQ(game::MyVar.gcount, 0);
    EXPECT_EQ(game::MyVar.Minutes, "");
    EXPECT_EQ(game::MyVar.Seconds, "");
    EXPECT_EQ(game::MyVar.MilliSeconds, 0);
    EXPECT_FALSE(game::MyVar.FinalGameScore);
    EXPECT_FALSE(game::MyVar.IsClick);
    EXPECT_EQ(game::MyVar.cframe, 14) << "reset leaves cframe";
}

TEST_F(ShellTest, TheWinRecordsTheTimeOfTheLastCountedTick) {
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    game::GameScreen* gs = flow().games();
    ASSERT_NE(gs, nullptr);
    game::MyVar.gcount = 64;
    wait(1000);
    EXPECT_EQ(static_cast<rt::TextField*>(gs->childByName("times"))->text(), "01:05");
    gs->callCong();
    EXPECT_EQ(game::MyVar.Minutes, "01");
    EXPECT_EQ(game::MyVar.Seconds, "05");
    EXPECT_EQ(game::MyVar.MilliSeconds, 65000);
    EXPECT_TRUE(game::MyVar.FinalGameScore);
    EXPECT_EQ(flow().screen(), "cong");
    EXPECT_EQ(static_cast<rt::TextField*>(find("gameAll.finalTime"))->text(), "01:05");
}

TEST(TimeText, MinutesAndSecondsAtLeastTwoDigits) {
    struct Row {
        int seconds;
        const char* text;
    };
    const Row rows[] = {{0, "00:00"}, {1, "00:01"}, {59, "00:59"}, {60, "01:00"}, {600, "10:00"}, {6000, "100:00"}};
    for (const Row& r : rows) EXPECT_EQ(game::timeText(r.seconds), r.text);
}

}  // namespace
