// The invariant checks catch what they are meant to: each case brings the
// whole game to a state where every check holds, plants one fault, and the
// checker must name it.
#include "invariants.h"

#include <gtest/gtest.h>

#include <regex>

#include "game/play/game_screen.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "random_player.h"
#include "runtime/tween.h"

namespace {

using randomplay::InvariantChecker;
using randomplay::PlaySession;

// The play screen with its bar set up (the probe offline: 2.5 s).
const char* const kToThePlayScreen = "wait 2f\ntap gameAll.playbtn\ntap gameAll.skipbtn\nwait 3s\n";

bool holds(const PlaySession& s, const std::string& item) {
    game::GameScreen* gs = s.games();
    return gs && std::find(gs->andInvArray.begin() + 1, gs->andInvArray.end(), gs->icon(item)) != gs->andInvArray.end();
}

// The level's own script, from the title screen, until this many items are
// held, or until `item` is held.
void collect(PlaySession& s, int held, const std::string& item = "") {
    for (const runner::Command& c : randomplay::levelCommands()) {
        if (item.empty() ? s.games() && s.games()->held() >= held : holds(s, item)) return;
        std::string error;
        ASSERT_TRUE(s.play(std::vector<runner::Command>{c}, error)) << error;
    }
    FAIL() << "the level's script never holds " << (item.empty() ? std::to_string(held) + " items" : item);
}

struct PlantedFault {
    const char* name;
    int held;          // items collected first (0: the play screen only)
    const char* item;  // or the level played until this item is held
    const char* then;  // runner lines played before the fault is planted
    void (*plant)(PlaySession&);
    const char* reported;  // what the checker's report must hold, as a regular expression
    const char* after = "";  // runner lines played once it is planted
};

// The play screen's input lock taken as an object clip takes it.
void takeTheLock(PlaySession& s) { s.games()->DisabledFunc(); }

const PlantedFault kFaults[] = {
    {.name = "an icon off its slot",
     .held = 5,
     .item = "",
     .then = "",
     .plant = [](PlaySession& s) { s.games()->andInvArray[2]->setX(s.games()->andInvArray[2]->x() + 30); },
     .reported = "not in its slot"},
    {.name = "two icons swapped in the row",
     .held = 3,
     .item = "",
     .then = "",
     .plant =
         [](PlaySession& s) {
             auto& held = s.games()->andInvArray;
             double x = held[1]->x();
             held[1]->setX(held[2]->x());
             held[2]->setX(x);
         },
     .reported = "not in its slot"},
    {.name = "an icon shown that is not held",
     .held = 0,
     .item = "",
     .then = "",
     .plant = [](PlaySession& s) { s.games()->icon("Coin")->setVisible(true); },
     .reported = "Coin shows in the bar but is not held"},
    {.name = "a held icon hidden",
     .held = 2,
     .item = "",
     .then = "",
     .plant = [](PlaySession& s) { s.games()->andInvArray[1]->setVisible(false); },
     .reported = "is held but does not show"},
    {.name = "an icon held twice",
     .held = 2,
     .item = "",
     .then = "",
     .plant = [](PlaySession& s) { s.games()->andInvArray.push_back(s.games()->andInvArray[1]); },
     .reported = "held twice"},
    {.name = "the music under the dialog",
     .held = 0,
     .item = "",
     .then = "key back\nwait 1f\n",
     .plant = [](PlaySession& s) { s.platform().playSound("bg", 0.5, true); },
     .reported = "the music plays under the pause/exit dialog"},
    {.name = "the play timer under the help overlay",
     .held = 0,
     .item = "",
     .then = "tap gameAll.games.speedControl.helpBut\nwait 1f\n",
     .plant = [](PlaySession&) { ++game::MyVar.gcount; },
     .reported = "the play timer counted \\([0-9]+ to [0-9]+\\) under the help overlay"},
    {.name = "a help panel left over the game",
     .held = 0,
     .item = "",
     .then = "",
     .plant = [](PlaySession& s) { s.games()->childByName("catMc")->setY(0); },
     .reported = "the category menu shows without the help overlay"},
    {.name = "a held item still drawn where it lay",
     .held = 1,  // the key taken in f4, its picture gone
     .item = "",
     .then = "",
     // It flew over the play screen from its view, and stays there hidden.
     .plant =
         [](PlaySession& s) {
             rt::DisplayObject* key = s.games()->childByName("key1");
             key->setVisible(true);
             key->setAlpha(1);
         },
     .reported = "Key1 is held and still drawn where it was found \\(the play screen: key1\\)"},
    {.name = "a held item's picture in a compartment shown again",
     .held = 0,
     .item = "Brush",  // taken from f19's cupboard, the view still shown
     .then = "",
     .plant =
         [](PlaySession& s) {
             rt::DisplayObject* brush = s.games()->viewContent()->findPath("box1.brush");
             brush->setVisible(true);
             brush->setAlpha(1);
         },
     .reported = "Brush is held and still drawn where it was found \\(f19: brush\\)"},
    {.name = "the input lock held with nothing moving",
     .held = 0,
     .item = "",
     .then = "",
     .plant = takeTheLock,
     .reported = "the input lock is held with nothing moving for 5[0-9]{3} ms \\(view main\\)",
     .after = "wait 5100ms\n"},
    {.name = "the play timer counting in the background",
     .held = 0,
     .item = "",
     .then = "background\nwait 1f\n",
     .plant = [](PlaySession&) { ++game::MyVar.gcount; },
     .reported = "the play timer counted \\([0-9]+ to [0-9]+\\) while the game was paused \\(in the background\\)"},
    {.name = "the play timer counting under the game's own pause",
     .held = 0,
     .item = "",
     .then = "key back\nwait 1f\n",
     .plant = [](PlaySession&) { ++game::MyVar.gcount; },
     .reported = "the play timer counted \\([0-9]+ to [0-9]+\\) while the game was paused$"},
};

TEST(Invariants, EachCheckNamesTheFaultPlantedForIt) {
    for (const PlantedFault& f : kFaults) {
        SCOPED_TRACE(f.name);
        PlaySession s({.seed = 1, .probeAnswers = false});
        InvariantChecker checker;
        std::vector<std::string> all;
        s.setStepHook([&] {
            for (std::string& b : checker.afterStep(s).breaks) all.push_back(b);
        });
        std::string error;
        if (f.held > 0 || *f.item)
            collect(s, f.held, f.item);  // the level's script walks in itself
        else
            ASSERT_TRUE(s.play(kToThePlayScreen, error)) << error;
        ASSERT_TRUE(s.play(f.then, error)) << error;
        ASSERT_NE(s.games(), nullptr);
        EXPECT_TRUE(all.empty()) << "before the fault: " << all.front();
        f.plant(s);
        ASSERT_TRUE(s.play(f.after, error)) << error;
        for (std::string& b : checker.afterStep(s).breaks) all.push_back(b);
        std::string text;
        for (const std::string& b : all) text += b + "\n";
        EXPECT_TRUE(std::regex_search(text, std::regex(f.reported, std::regex::multiline))) << "reported instead:\n"
                                                                                           << text;
    }
}

TEST(Invariants, AKnownFaultIsToldApartAndDoesNotPauseTheGame) {
    PlaySession s({.seed = 1, .probeAnswers = false});
    InvariantChecker checker(/*panelsLeftOpenKnown=*/true);
    std::string error;
    ASSERT_TRUE(s.play(kToThePlayScreen, error)) << error;
    checker.afterStep(s);
    s.games()->childByName("catMc")->setY(0);
    randomplay::Findings f = checker.afterStep(s);
    EXPECT_TRUE(f.breaks.empty());
    ASSERT_EQ(f.known.size(), 1u);
    EXPECT_NE(f.known.front().find("the category menu"), std::string::npos);
    ++game::MyVar.gcount;
    EXPECT_TRUE(checker.afterStep(s).breaks.empty())
        << "the game runs under a panel left open: known, not a second break";
}

// The lock may wait as long as something moves: a long tween under it is
// no fault, and the 5 s are counted from its end.
TEST(Invariants, TheInputLockIsTimedFromTheLastMotion) {
    PlaySession s({.seed = 1, .probeAnswers = false});
    InvariantChecker checker;
    std::vector<std::string> all;
    s.setStepHook([&] {
        for (std::string& b : checker.afterStep(s).breaks) all.push_back(b);
    });
    std::string error;
    ASSERT_TRUE(s.play(kToThePlayScreen, error)) << error;
    takeTheLock(s);
    rt::DisplayObjectPtr moved = s.games()->viewContent()->self();
    rt::Tween::start(s.stage(), moved, "alpha", rt::Ease::Linear, 1, 0.5, 8);
    ASSERT_TRUE(s.play("wait 8s\nwait 4900ms\n", error)) << error;
    EXPECT_TRUE(all.empty()) << all.front();
    ASSERT_TRUE(s.play("wait 200ms\n", error)) << error;
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all.front().find("the input lock is held with nothing moving"), std::string::npos) << all.front();
    // Under the game's own pause the lock may wait: the pause is not play.
    all.clear();
    s.games()->EnabledFunc();
    ASSERT_TRUE(s.play("wait 1f\n", error)) << error;
    takeTheLock(s);
    s.flow()->Pause = true;
    ASSERT_TRUE(s.play("wait 10s\n", error)) << error;
    s.flow()->Pause = false;
    ASSERT_TRUE(s.play("wait 4s\n", error)) << error;
    EXPECT_TRUE(all.empty()) << all.front();
}

}  // namespace
