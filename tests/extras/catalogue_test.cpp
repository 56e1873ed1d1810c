// The catalogue panel: a new feed on every opening, ten distinct games of the
// chosen category, icons one after another with their titles, the loading
// indicator, taps that open the store page and the click counter, failures,
// and results that arrive too late.
#include <algorithm>

#include "extras_fixture.h"

namespace {

using namespace extrasfix;

// Compares the start of each title with the category and a space, the form games() gives its
// titles ("Escape_Game 1"). An empty list passes, so a size check is needed wherever emptiness
// would matter.
bool allOfCategory(const std::vector<std::string>& titles, const std::string& category) {
    return std::all_of(titles.begin(), titles.end(),
                       [&](const std::string& t) { return t.rfind(category + " ", 0) == 0; });
}

TEST_F(ExtrasTest, EveryOpeningFetchesAgainAndShowsTenDistinctGamesOfTheCategory) {
    enterGame();
    std::vector<std::vector<std::string>> selections;
    // Counting from 1 lets the loop variable double as the number of feed requests expected so
    // far; a cached feed would leave the count at 1 on the second round.
    for (int opening = 1; opening <= 3; ++opening) {
        openCategory(1);
        EXPECT_EQ(feedRequests(), opening);
        std::vector<std::string> titles = shownTitles();
        ASSERT_EQ(titles.size(), 10u) << "opening " << opening;
        EXPECT_TRUE(allOfCategory(titles, "Escape_Game"));
        std::vector<std::string> sorted = titles;
        std::sort(sorted.begin(), sorted.end());
        // std::unique only finds neighbouring duplicates, hence the sort. It returns the end of
        // the range exactly when it removed nothing.
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "ten distinct games";
        EXPECT_EQ(iconsShown(), 10);
        EXPECT_FALSE(loadingShown());
        selections.push_back(titles);
        // Closing the catalogue uncovers the category menu, so the menu has to be closed too
        // before openCategory can go through the help overlay again.
        closeCatalogue();
        tap("gameAll.games.catMc.closeBtn");
        frames(1);
    }
    // Vectors compare element by element, so the same ten games in another order also count as a
    // different draw. One differing pair among the three draws is enough.
    EXPECT_TRUE(selections[0] != selections[1] || selections[1] != selections[2])
        << "three draws of ten from fourteen, all alike";
}

TEST_F(ExtrasTest, ACategoryOfExactlyTenShowsAllTenInRandomOrder) {
    feed = games("Hidden_Objects", 10, 401);
    enterGame();
    openCategory(4);
    std::vector<std::string> titles = shownTitles();
    ASSERT_EQ(titles.size(), 10u);
    // The draw's order is random, so both lists are sorted before they are compared; the raw order
    // cannot be predicted here.
    std::vector<std::string> sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected;
    for (const Game& g : feed) expected.push_back(g.title);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    // FimgInd is 1-based and moves on after each icon that loads, so ten icons leave it one past
    // the last slot.
    EXPECT_EQ(panel().FimgInd, 11);
}

TEST_F(ExtrasTest, ThreeEntriesShowThreeIconsAndLeaveTheIndicatorUp) {
    feed = games("Kissing_Game", 3, 301);
    enterGame();
    openCategory(3);
    EXPECT_EQ(iconsShown(), 3);
    EXPECT_EQ(shownTitles().size(), 3u);
    EXPECT_TRUE(loadingShown()) << "fewer than five icons loaded";
    // Index 0 is unused. The three games fill 1 to 3 and the empty picks fill 4 to 10, which is
    // why index 4 below must hold an empty text.
    EXPECT_EQ(panel().randTitArray.size(), 11u) << "ten picks, 1-based: three games and seven empty picks";
    EXPECT_EQ(panel().randTitArray[4], "");
}

TEST_F(ExtrasTest, TheIndicatorGoesOnceTheFifthIconHasLoaded) {
    enterGame();
    openHelp();
    tap("gameAll.games.HelpMc.mgame");
    frames(5);
    tap("gameAll.games.catMc.it1");
    // Feed, draw and icons arrive a step at a time: watch the count as they come.
    int iconsWhenHidden = -1;
    // One frame at a time matters: a larger step could load several icons at once, and the count
    // read afterwards would be higher than it was when the indicator went.
    for (int i = 0; i < 20 && iconsWhenHidden < 0; ++i) {
        frames(1);
        if (!loadingShown()) iconsWhenHidden = iconsShown();
    }
    EXPECT_EQ(iconsWhenHidden, 5);
}

TEST_F(ExtrasTest, AnotherCategoryAfterClosingShowsOnlyItsGames) {
    feed = games("Escape_Game", 14, 101);
    for (const Game& g : games("Dress_up_Game", 11, 201)) feed.push_back(g);
    enterGame();
    openCategory(1);
    EXPECT_TRUE(allOfCategory(shownTitles(), "Escape_Game"));
    closeCatalogue();
    EXPECT_EQ(iconsShown(), 0) << "closing empties the panel";
    EXPECT_TRUE(loadingShown());
    // The menu is still open beneath the closed catalogue, so the second category is tapped
    // directly, without another trip through the help overlay.
    tap("gameAll.games.catMc.it2");
    frames(12);
    EXPECT_EQ(shownTitles().size(), 10u);
    EXPECT_TRUE(allOfCategory(shownTitles(), "Dress_up_Game"));
}

TEST_F(ExtrasTest, ATapOnTheThirdIconOpensItsStorePageAndThenItsCounter) {
    enterGame();
    openCategory(1);
    // The panel's arrays are 1-based like its slots, so index 3 belongs to refMc3. Both values are
    // copied before the tap, to compare with what it opens.
    const std::string store = panel().randTarArray[3];
    const double id = panel().randidArray[3];
    tap("gameAll.games.moreMc.refMc3.holder");
    std::vector<std::string> opened = urlsOpened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], store);
    // The id is held as a double. It is cast to int because std::to_string on a double would write
    // "101.000000" rather than "101".
    EXPECT_EQ(opened[1], std::string(kHost) + "/admin/?page=counter&id=" + std::to_string(int(id)));
    const Game* game = nullptr;
    // Finds the game by its store address and then compares its id. This shows that the shuffled
    // address and id arrays still line up at the same index.
    for (const Game& g : feed)
        if (storeUrl(g) == store) game = &g;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(id, game->id) << "the store page and the number are the same entry's";
}

TEST_F(ExtrasTest, AnIconIsTappableWhileLaterOnesStillLoad) {
    enterGame();
    openHelp();
    tap("gameAll.games.HelpMc.mgame");
    frames(5);
    tap("gameAll.games.catMc.it1");
    // Stops at the first icon, with a limit of twenty steps. The assertion after it makes sure the
    // later slots are still loading when the tap comes; otherwise the test would prove nothing.
    for (int i = 0; i < 20 && iconsShown() < 1; ++i) frames(1);
    ASSERT_LT(iconsShown(), 10);
    tap("gameAll.games.moreMc.refMc1.holder");
    EXPECT_EQ(urlsOpened().size(), 2u);
}

TEST_F(ExtrasTest, AFeedThatNeverArrivesLeavesTheEmptyPanelWithItsIndicator) {
    // The responder then returns no result at all for the feed, which differs from an answer with
    // an error status.
    feedHangs = true;
    enterGame();
    openCategory(1);
    waitMs(6000);  // past the request's time-out
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_TRUE(loadingShown());
    EXPECT_TRUE(find("gameAll.games.moreMc")->y() == 0) << "the panel stays until it is closed";
    closeCatalogue();
    EXPECT_EQ(find("gameAll.games.catMc")->y(), 0);
}

TEST_F(ExtrasTest, AnIconThatFailsAtPositionFourStopsTheLoadingThere) {
    feed = games("Hidden_Objects", 10, 401);
    enterGame();
    openHelp();
    tap("gameAll.games.HelpMc.mgame");
    frames(5);
    tap("gameAll.games.catMc.it4");
    frames(3);  // the feed and the draw; no icon has come back yet
    ASSERT_EQ(panel().randImgArray.size(), 11u);
    // The draw decides which icon is fourth, so its address can only be marked as failing now,
    // after the draw and before that icon is requested. The first three still load, and FimgInd
    // stays at 4.
    failingUrls.insert(panel().randImgArray[4]);
    frames(12);
    EXPECT_EQ(iconsShown(), 3);
    EXPECT_EQ(panel().FimgInd, 4);
    EXPECT_TRUE(loadingShown());
    // Looking up an address that was never requested inserts it with a count of 0, so this
    // comparison works without a separate search.
    EXPECT_EQ(requests[panel().randImgArray[5]], 0) << "no icon is asked for after the one that failed";
}

TEST_F(ExtrasTest, ResultsArrivingAfterThePanelClosedAreDropped) {
    for (const Game& g : games("Dress_up_Game", 11, 201)) feed.push_back(g);
    enterGame();
    // Set after enterGame, so the delay applies to the requests made from here on and not to those
    // of the start-up.
    platform->setHttpLatency(400);
    openCategory(1);  // the feed is still on its way
    EXPECT_EQ(iconsShown(), 0);
    closeCatalogue();
    tap("gameAll.games.catMc.it2");
    // The second opening needs its feed and ten icons in turn, 11 x 400 = 4400 ms. The wait of
    // 5600 ms leaves room for that and for the first feed, which was requested earlier.
    waitMs(400 * 14);  // the late Escape feed, then the Dress-up feed and its icons
    EXPECT_EQ(shownTitles().size(), 10u);
    EXPECT_TRUE(allOfCategory(shownTitles(), "Dress_up_Game")) << "the first opening's feed came late";
    // The titles alone would not reveal a slot that was filled twice, so the children of each slot
    // are counted as well.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(find("gameAll.games.moreMc.refMc" + std::to_string(k))->numChildren(), 2)
            << "slot " << k << ": its drawing and one holder";
}

TEST_F(ExtrasTest, AnIconArrivingAfterTheCategoryChangedIsDropped) {
    for (const Game& g : games("Dress_up_Game", 11, 201)) feed.push_back(g);
    enterGame();
    openCategory(1);
    closeCatalogue();
    platform->setHttpLatency(300);
    tap("gameAll.games.catMc.it2");
    waitMs(700);  // the feed and the first icon's request are under way
    closeCatalogue();
    // Ten times the 300 ms delay, so anything still on its way when the panel closed has had time
    // to arrive before the panel is checked for being empty.
    waitMs(3000);
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_TRUE(panel().labels.empty());
}

// Addresses from the feed that are not plain web addresses are never opened,
// and a tap on one counts nothing.
struct AddressCase {
    const char* name;
    std::string store;
    // Goes into the XML as written here, so a special character has to be escaped in the case
    // itself.
    std::string idText;
    bool opens;
    const char* counterId;  // the number in the counter's address
};

// Found by GoogleTest through the argument's type; failures then show the case's name instead of
// the raw bytes of the struct.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class HostileAddresses : public ExtrasTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(HostileAddresses, OnlyPlainWebAddressesOpen) {
    const AddressCase& c = GetParam();
    // The numeric id stays 7 in every case because the icon's address is built from it. The icon
    // therefore loads, and the slot can be tapped, even when idText is no number.
    feed = {{.category = "Kissing_Game", .title = "Only one", .id = 7, .store = c.store, .idText = c.idText}};
    enterGame();
    openCategory(3);
    ASSERT_EQ(iconsShown(), 1);
    tap("gameAll.games.moreMc.refMc1.holder");
    std::vector<std::string> opened = urlsOpened();
    if (!c.opens) {
        EXPECT_TRUE(opened.empty());
        return;
    }
    // The store page comes first and the counter second. The counter carries the parsed number,
    // not the feed's text, so an id of "7&page=admin" ends up as id=0 and adds no parameter.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], c.store);
    EXPECT_EQ(opened[1], std::string(kHost) + "/admin/?page=counter&id=" + c.counterId);
}

INSTANTIATE_TEST_SUITE_P(
    Extras, HostileAddresses,
    ::testing::Values(AddressCase{"plainHttps", "https://store.example/app/7", "7", true, "7"},
                      AddressCase{"javascript", "javascript:alert(1)", "7", false, ""},
                      AddressCase{"file", "file:///etc/passwd", "7", false, ""},
                      AddressCase{"intent", "intent://scan/#Intent;scheme=zxing;end", "7", false, ""},
                      AddressCase{"data", "data:text/html,<b>x</b>", "7", false, ""},
                      AddressCase{"ftp", "ftp://store.example/7", "7", false, ""},
                      AddressCase{"idNotANumber", "https://store.example/7", "seven", true, "0"},
                      // Written into the feed as XML must write it: the game reads "7&page=admin".
                      AddressCase{"idWithAQuery", "https://store.example/7", "7&amp;page=admin", true, "0"},
                      AddressCase{"idFraction", "https://store.example/7", " 12.5 ", true, "12.5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtrasTest, ThePanelFullAtPhoneSize) {
    enterGame();
    openCategory(1);
    snapshot("catalogue_full");
    closeCatalogue();
    // With the feed unanswered the panel stays in its loading state, so the second picture does
    // not depend on how many icons have arrived.
    feedHangs = true;
    tap("gameAll.games.catMc.it1");
    frames(12);
    snapshot("catalogue_loading");
    feedHangs = false;
    feed = games("Kissing_Game", 3, 301);
    closeCatalogue();
    tap("gameAll.games.catMc.it3");
    frames(12);
    snapshot("catalogue_three");
    EXPECT_EQ(iconsShown(), 3);
}

}  // namespace
