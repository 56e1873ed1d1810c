// The walkthrough panel: its player made with the game screen, the close
// button shown once the player is ready (or, without one, after the load
// failed or a wait), the player kept over the video area, and closing that
// silences the video and gives the game back.
#include "extras_fixture.h"

namespace {

using namespace extrasfix;

class WalkthroughTest : public ExtrasTest {
protected:
    void openWalkthrough() {
        openHelp();
        tap("gameAll.games.HelpMc.wthrwMc");
        frames(1);
    }
    bool closeShown() { return find("gameAll.games.wthrough1.wclsBtn")->visible(); }
    std::string message() { return textOf("gameAll.games.wthrough1.message"); }
    std::string step() { return textOf("gameAll.games.wthrough1.step"); }
    // Needs a live player, and one exists even when the video is offline: it has simply not
    // reported ready. The reference is to the platform's own record, so read it afresh after each
    // step.
    const hosts::HeadlessVideo::PlayerState& player() {
        auto live = platform->video().livePlayers();
        EXPECT_EQ(live.size(), 1u);
        return *live.back();
    }
    // vLoad's 650 x 450 area in stage pixels.
    rt::Rect videoArea() {
        rt::DisplayObject* area = find("gameAll.games.wthrough1.vLoad");
        // Two opposite corners are converted rather than one corner and a size, so the stage's
        // current scale is included in the width and height.
        rt::Point a = area->localToGlobal({0, 0}), b = area->localToGlobal({650, 450});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    void expectOverTheVideoArea() {
        rt::Rect r = videoArea();
        EXPECT_NEAR(player().x, r.x, 1e-6);
        EXPECT_NEAR(player().y, r.y, 1e-6);
        EXPECT_NEAR(player().width, r.width, 1e-6);
        EXPECT_NEAR(player().height, r.height, 1e-6);
    }
    bool musicPlays() {
        for (const auto& [handle, sound] : platform->sounds())
            if (sound.name == "bg") return true;
        return false;
    }
    // Returns the first exact match at or after `from`, or npos. Passing the index of an earlier
    // line turns a search into a check of order.
    size_t traceIndex(const std::string& line, size_t from = 0) {
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i] == line) return i;
        return std::string::npos;
    }
};

TEST_F(WalkthroughTest, AReadyPlayerIsShownOverTheVideoAreaAndClosingGivesTheGameBack) {
    enterGame();
    EXPECT_TRUE(flow().walkLoaded) << "the player is made with the game screen";
    // The player exists before its panel is opened, so hiding it means giving it no width rather
    // than removing it.
    EXPECT_EQ(player().width, 0) << "nothing stands over the game while the panel is hidden";
    openWalkthrough();
    EXPECT_TRUE(root().wthrw);
    EXPECT_TRUE(closeShown());
    EXPECT_FALSE(musicPlays());
    EXPECT_EQ(videoArea().width, 650);
    expectOverTheVideoArea();
    // Read while the game is paused, to serve as the starting point for the check that the timer
    // runs again.
    const int counted = game::MyVar.gcount;

    // Only trace lines written after this point count, so a cue from when the player was first
    // made cannot satisfy the search below.
    size_t mark = trace.size();
    tap("gameAll.games.wthrough1.wclsBtn");
    size_t destroyed = traceIndex("video destroy", mark);
    // Must be an assertion: the next search starts at this index and would have no meaning with
    // npos.
    ASSERT_NE(destroyed, std::string::npos);
    EXPECT_NE(traceIndex("video cue walkthrough", destroyed), std::string::npos) << "cued again after the stop";
    EXPECT_FALSE(find("gameAll.games.wthrough1")->visible());
    EXPECT_FALSE(root().wthrw);
    EXPECT_FALSE(flow().Pause);
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(player().width, 0);
    EXPECT_FALSE(find("gameAll.games.HelpMc")->visible()) << "the help overlay does not come back";
    // Time has to pass here, because a cleared Pause flag alone would not show that the timer was
    // restarted.
    waitMs(2100);
    EXPECT_GE(game::MyVar.gcount, counted + 2) << "the play timer runs again";
}

TEST_F(WalkthroughTest, ThePlayerGettingReadyWhileThePanelIsOpenShowsTheCloseButton) {
    // Offline, the player is made but sends no Ready of its own, so the test decides when that
    // event comes.
    enterGame(/*videoOffline=*/true);
    openWalkthrough();
    EXPECT_FALSE(closeShown());
    // The three escaped bytes are the ellipsis in UTF-8. The space after them also ends the last
    // hex escape, which would otherwise take in any hex digit that followed.
    EXPECT_EQ(message(), "Loading the video\xE2\x80\xA6 Your next step:");
    EXPECT_EQ(step(), "Take the key from the side table") << "the first step of the level, in words";
    EXPECT_EQ(player().width, 0);
    platform->sendVideoEvent(rt::VideoEvent::Ready, 0);
    frames(1);
    EXPECT_TRUE(closeShown());
    EXPECT_TRUE(flow().walkLoaded);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(step(), "") << "the video covers the words";
    expectOverTheVideoArea();
}

TEST_F(WalkthroughTest, WithoutAPlayerTheCloseButtonComesAfterTheWait) {
    enterGame(/*videoOffline=*/true);
    openWalkthrough();
    // Checks on both sides of the limit: 100 ms before it the button is still hidden, and 200 ms
    // later, about 100 ms past it, the button is there. The frame run by openWalkthrough falls
    // within that margin.
    waitMs(game::WalkthroughPlayer::kReadyWaitMs - 100);
    EXPECT_FALSE(closeShown());
    waitMs(200);
    EXPECT_TRUE(closeShown()) << "a phone without a BACK key must not be stuck";
    EXPECT_FALSE(flow().walkLoaded);
    EXPECT_NE(message().find("needs a connection"), std::string::npos);
    EXPECT_FALSE(step().empty());
    snapshot("walkthrough_offline");
    tap("gameAll.games.wthrough1.wclsBtn");
    EXPECT_FALSE(flow().Pause);
    EXPECT_FALSE(find("gameAll.games.wthrough1")->visible());
}

TEST_F(WalkthroughTest, AFailedLoadOffersTheCloseButtonAtOnce) {
    enterGame(/*videoOffline=*/true);
    // The failure arrives before the panel is opened, so it has to be remembered until then; no
    // waiting time is run before the button is expected.
    platform->sendVideoEvent(rt::VideoEvent::Error, 150);
    frames(1);
    openWalkthrough();
    EXPECT_TRUE(closeShown());
    EXPECT_FALSE(flow().walkLoaded);
}

TEST_F(WalkthroughTest, ThePlayerFollowsTheVideoAreaAtEveryLayout) {
    enterGame();
    openWalkthrough();
    // A large landscape stage, then a phone held sideways and upright. The frame after each resize
    // lets the player take up its new place before it is compared.
    for (auto [w, h] : {std::pair{1600, 960}, std::pair{844, 390}, std::pair{390, 844}}) {
        stage->resize(w, h);
        frames(1);
        expectOverTheVideoArea();
        // Guards against a match between two empty rectangles, which the comparison above would
        // accept.
        EXPECT_GT(player().width, 0) << w << "x" << h;
    }
    snapshot("walkthrough_ready_phone");
}

TEST_F(WalkthroughTest, ANewGameWaitsForItsOwnPlayer) {
    enterGame();
    EXPECT_TRUE(flow().walkLoaded);
    // Switched off only after the first player is ready, so the next game's player stays silent
    // and a leftover walkLoaded flag would show as an early close button.
    platform->setVideoOffline(true);
    flow().gotoScreen("start");
    frames(2);
    EXPECT_FALSE(flow().walkLoaded) << "the title screen forgets the old player";
    tap("gameAll.playbtn");
    tap("gameAll.skipbtn");
    frames(10);
    openWalkthrough();
    EXPECT_FALSE(closeShown()) << "the new game's player has not reported ready";
    platform->sendVideoEvent(rt::VideoEvent::Ready, 0);
    frames(1);
    EXPECT_TRUE(closeShown());
}

TEST_F(WalkthroughTest, ReturningFromTheBackgroundStopsTheVideoUnderTheDialog) {
    enterGame();
    openWalkthrough();
    size_t mark = trace.size();
    // Leaving and returning are separate steps with frames between them, so the screen handles
    // each change of state by itself.
    stage->setActive(false);
    frames(1);
    stage->setActive(true);
    frames(2);
    EXPECT_TRUE(flow().exitBg()->visible());
    EXPECT_NE(traceIndex("video destroy", mark), std::string::npos);
    EXPECT_FALSE(musicPlays());
}

TEST_F(WalkthroughTest, BackClosesThePanelAndGivesTheGameBack) {
    enterGame();
    openWalkthrough();
    // The key must be reported as handled, besides having the same effect as the close button.
    EXPECT_TRUE(stage->keyDown(rt::Key::Back));
    EXPECT_FALSE(find("gameAll.games.wthrough1")->visible());
    EXPECT_FALSE(flow().Pause);
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(player().width, 0) << "the player leaves the screen with its panel";
}

}  // namespace
