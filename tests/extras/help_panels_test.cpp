// The help overlay's panels: opening one disarms the overlay's buttons in the
// same step, so a quick second tap on the overlay cannot unpause the game
// under a panel still sliding in; closing the panel arms them again.
#include "extras_fixture.h"

namespace {

using namespace extrasfix;

struct QuickTapCase {
    const char* name;
    const char* opens;         // the overlay button tapped first
    const char* panel;         // the panel it brings
    double shownY;             // where that panel rests when shown
    const char* closeInPanel;  // the panel's own way back to the overlay
};

void PrintTo(const QuickTapCase& c, std::ostream* os) { *os << c.name; }

class QuickTaps : public ExtrasTest, public ::testing::WithParamInterface<QuickTapCase> {};

TEST_P(QuickTaps, ASecondTapOnTheOverlayDoesNothingWhileAPanelOpens) {
    const QuickTapCase& c = GetParam();
    enterGame();
    openHelp();
    tap(std::string("gameAll.games.HelpMc.") + c.opens);
    tap("gameAll.games.HelpMc.clsBtn");  // in the same step, before the panel covers it
    frames(10);
    EXPECT_TRUE(flow().Pause) << "the game must not run under the panel";
    EXPECT_EQ(find(std::string("gameAll.games.") + c.panel)->y(), c.shownY);

    tap(std::string("gameAll.games.") + c.panel + "." + c.closeInPanel);
    frames(10);
    tap("gameAll.games.HelpMc.clsBtn");
    EXPECT_FALSE(flow().Pause) << "back on the overlay its buttons work again";
}

INSTANTIATE_TEST_SUITE_P(Extras, QuickTaps,
                         ::testing::Values(QuickTapCase{"instructions", "instMc", "instMc", 0, "clsBtn"},
                                           QuickTapCase{"categoryMenu", "mgame", "catMc", 0, "closeBtn"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtrasTest, ClosingTheMenuWhileItSlidesInLeavesItParked) {
    enterGame();
    openHelp();
    tap("gameAll.games.HelpMc.mgame");
    frames(1);
    tap("gameAll.games.catMc.closeBtn");
    frames(10);
    EXPECT_EQ(find("gameAll.games.catMc")->y(), 600) << "the slide must not carry on after the close";
}

TEST_F(ExtrasTest, ACategoryChosenWhileTheMenuSlidesInLeavesOnlyTheCatalogue) {
    enterGame();
    openHelp();
    tap("gameAll.games.HelpMc.mgame");
    frames(1);
    tap("gameAll.games.catMc.it1");
    frames(12);
    EXPECT_EQ(find("gameAll.games.catMc")->y(), 600);
    EXPECT_EQ(find("gameAll.games.moreMc")->y(), 0);
}

}  // namespace
