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

namespace {

using randomplay::InvariantChecker;
using randomplay::PlaySession;

// The play screen with its bar set up (the probe offline: 2.5 s).
const char* const kToThePlayScreen = "wait 2f\ntap gameAll.playbtn\ntap gameAll.skipbtn\nwait 3s\n";

// The level's own script, from the title screen, until this many items are held.
void collect(PlaySession& s, int held) {
    for (const runner::Command& c : randomplay::levelCommands()) {
        if (s.games() && s.games()->held() >= held) return;
        std::string error;
        ASSERT_TRUE(s.play(std::vector<runner::Command>{c}, error)) << error;
    }
    FAIL() << "the level's script never holds " << held << " items";
}

struct PlantedFault {
    const char* name;
    int held;          // items collected first (0: the play screen only)
    const char* then;  // runner lines played before the fault is planted
    void (*plant)(PlaySession&);
    const char* reported;  // what the checker's report must hold, as a regular expression
};

const PlantedFault kFaults[] = {
    {.name = "an icon off its slot",
     .held = 5,
     .then = "",
     .plant = [](PlaySession& s) { s.games()->andInvArray[2]->setX(s.games()->andInvArray[2]->x() + 30); },
     .reported = "not in its slot"},
    {.name = "two icons swapped in the row",
     .held = 3,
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
     .then = "",
     .plant = [](PlaySession& s) { s.games()->icon("Coin")->setVisible(true); },
     .reported = "Coin shows in the bar but is not held"},
    {.name = "a held icon hidden",
     .held = 2,
     .then = "",
     .plant = [](PlaySession& s) { s.games()->andInvArray[1]->setVisible(false); },
     .reported = "is held but does not show"},
    {.name = "an icon held twice",
     .held = 2,
     .then = "",
     .plant = [](PlaySession& s) { s.games()->andInvArray.push_back(s.games()->andInvArray[1]); },
     .reported = "held twice"},
    {.name = "the music under the dialog",
     .held = 0,
     .then = "key back\nwait 1f\n",
     .plant = [](PlaySession& s) { s.platform().playSound("bg", 0.5, true); },
     .reported = "the music plays under the pause/exit dialog"},
    {.name = "the play timer under the help overlay",
     .held = 0,
     .then = "tap gameAll.games.speedControl.helpBut\nwait 1f\n",
     .plant = [](PlaySession&) { ++game::MyVar.gcount; },
     .reported = "the play timer counted \\([0-9]+ to [0-9]+\\) under the help overlay"},
    {.name = "a help panel left over the game",
     .held = 0,
     .then = "",
     .plant = [](PlaySession& s) { s.games()->childByName("catMc")->setY(0); },
     .reported = "the category menu shows without the help overlay"},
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
        if (f.held > 0)
            collect(s, f.held);  // the level's script walks in itself
        else
            ASSERT_TRUE(s.play(kToThePlayScreen, error)) << error;
        ASSERT_TRUE(s.play(f.then, error)) << error;
        ASSERT_NE(s.games(), nullptr);
        EXPECT_TRUE(all.empty()) << "before the fault: " << all.front();
        f.plant(s);
        std::vector<std::string> found = checker.afterStep(s).breaks;
        std::string text;
        for (const std::string& b : found) text += b + "\n";
        EXPECT_TRUE(std::regex_search(text, std::regex(f.reported))) << "reported instead:\n" << text;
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

}  // namespace
