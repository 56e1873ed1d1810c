// What stands over the game keeps it paused until the way out of it is
// taken: the pause/exit dialog raised over the walkthrough, the pause screen
// or the help overlay's volume panel, and what BACK and the dialog's
// continue leave behind.
#include "play_fixture.h"

namespace {

std::optional<rt::HttpResult> refusedProbe(const std::string&) {
    rt::HttpResult r;
    r.ok = false;
    r.error = "connection refused";
    return r;
}

class PauseTest : public playfix::PlayTest {
public:
    using PlayTest::back;
    using PlayTest::tap;
    void openWalkthrough() {
        tap("gameAll.games.speedControl.helpBut");
        tap("gameAll.games.HelpMc.wthrwMc");
        ASSERT_TRUE(gs().walkthroughVisible());
    }
    // The app to the background and back: the dialog comes up over whatever shows.
    void awayAndBack() {
        stage->setActive(false);
        wait(500);
        stage->setActive(true);
        wait(40);
        ASSERT_TRUE(dialogShown());
    }
    bool shows(const std::string& path) {
        rt::DisplayObject* o = find(path);
        return o && o->visible();
    }
};

struct PauseCase {
    const char* name;
    bool waitingBar;  // the probe is refused: the pause button stays for the bar's wait
    void (*pause)(PauseTest&);
    // What must show over the paused game, what must be gone, whether the music plays.
    const char* stillShows;
    const char* gone;
    bool music;
    void (*resume)(PauseTest&);
};

const PauseCase kCases[] = {
    {.name = "BACK over the walkthrough under the dialog closes the panel, the dialog stays over the paused game",
     .waitingBar = false,
     .pause =
         [](PauseTest& t) {
             t.openWalkthrough();
             t.awayAndBack();
             EXPECT_TRUE(t.back());
         },
     .stillShows = "gameAll.exitBg",
     .gone = "gameAll.games.wthrough1",
     .music = false,
     .resume = [](PauseTest& t) { t.tap("gameAll.exitBg.conBtn"); }},
    {.name = "the dialog over the walkthrough, continued, leaves the walkthrough silent",
     .waitingBar = false,
     .pause =
         [](PauseTest& t) {
             t.openWalkthrough();
             t.awayAndBack();
             t.tap("gameAll.exitBg.conBtn");
         },
     .stillShows = "gameAll.games.wthrough1",
     .gone = "gameAll.exitBg",
     .music = false,
     .resume = [](PauseTest& t) { EXPECT_TRUE(t.back()); }},
    {.name = "the dialog over the pause screen, continued, leaves the pause screen silent",
     .waitingBar = true,
     .pause =
         [](PauseTest& t) {
             t.tap("gameAll.games.pausebut");
             EXPECT_TRUE(t.back());
             t.tap("gameAll.exitBg.conBtn");
         },
     .stillShows = "gameAll.games.pausemc",
     .gone = "gameAll.exitBg",
     .music = false,
     .resume = [](PauseTest& t) { t.tap("gameAll.games.pausebut"); }},
    {.name = "the volume panel closed over the help overlay leaves the overlay's pause",
     .waitingBar = false,
     .pause =
         [](PauseTest& t) {
             t.tap("gameAll.games.speedControl.helpBut");
             t.tap("gameAll.games.HelpMc.musicMc");
             t.tap("gameAll.soundMc.cls");
         },
     .stillShows = "gameAll.games.HelpMc",
     .gone = "gameAll.soundMc",
     .music = true,  // the overlay keeps the music on
     .resume = [](PauseTest& t) { t.tap("gameAll.games.HelpMc.clsBtn"); }},
};

// After a return from the background the dialog counts as raised by BACK:
// over the walkthrough the first BACK closes the panel, the next one acts
// (goes to the system) at once.
TEST_F(PauseTest, AfterAReturnTheBackThatFollowsTheWalkthroughActs) {
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    wait(150);
    openWalkthrough();
    awayAndBack();
    EXPECT_TRUE(back()) << "closes the walkthrough";
    EXPECT_FALSE(back()) << "goes to the system, not a press that changes nothing";
    EXPECT_TRUE(shows("gameAll.exitBg"));
}

// In the background the play timer stops with the music; the dialog on the
// way back keeps it stopped until the game goes on.
TEST_F(PauseTest, ThePlayTimerDoesNotCountInTheBackground) {
    startApp();
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    wait(2100);
    const int counted = game::MyVar.gcount;
    ASSERT_GT(counted, 0) << "the timer counts in play";
    stage->setActive(false);
    wait(5000);
    EXPECT_EQ(game::MyVar.gcount, counted) << "counted in the background";
    stage->setActive(true);
    wait(40);
    ASSERT_TRUE(dialogShown());
    tap("gameAll.exitBg.conBtn");
    wait(2100);
    EXPECT_GT(game::MyVar.gcount, counted) << "the play timer runs again";
}

TEST_F(PauseTest, WhatStandsOverTheGameKeepsItPausedUntilItsWayOutIsTaken) {
    const auto answered = probeAnswer;
    for (const PauseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        probeAnswer = c.waitingBar ? refusedProbe : answered;
        startApp();
        tap("gameAll.playbtn");
        tap("gameAll.skipbtn");
        wait(c.waitingBar ? 500 : 150);
        c.pause(*this);
        EXPECT_TRUE(shows(c.stillShows));
        EXPECT_FALSE(shows(c.gone));
        EXPECT_EQ(musicLoops(), c.music ? 1 : 0);
        int counted = game::MyVar.gcount;
        wait(3000);
        EXPECT_EQ(game::MyVar.gcount, counted) << "the play timer counted under " << c.stillShows;
        c.resume(*this);
        wait(1100);
        EXPECT_FALSE(flow().Pause) << "the way out resumes the game";
        EXPECT_GT(game::MyVar.gcount, counted);
        EXPECT_EQ(musicLoops(), 1);
        stage.reset();
        platform.reset();
        game::MyVar = game::MyVarRecord();
    }
}

}  // namespace
