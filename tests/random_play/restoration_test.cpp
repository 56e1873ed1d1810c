// The restoration check: pictures compared pixel for pixel; a pair of
// snapshots around a trip out of a view and back names what changed, and
// only that; every view the level's script enters, and every view seeded
// random runs enter, looks the same when entered again.
#include "restoration.h"

#include <gtest/gtest.h>

#include <regex>

#include "game/play/game_screen.h"
#include "random_player.h"

namespace {

using randomplay::Picture;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevelCommands = 90;  // the first views of the level: the sanitizers are slow
constexpr int kSeededEvents = 30;
constexpr int kPreludeAtMost = 30;
#else
constexpr int kLevelCommands = -1;  // all of it
constexpr int kSeededEvents = 100;
constexpr int kPreludeAtMost = 1 << 30;
#endif

Picture plain(int w, int h, std::uint32_t colour) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(size_t(w) * size_t(h), colour);
    return p;
}

TEST(Restoration, PicturesDifferByEveryPixelThatDoes) {
    Picture a = plain(8, 6, 0xFF336699), b = a;
    EXPECT_FALSE(randomplay::difference(a, b));
    b.pixels[2 * 8 + 3] = 0xFF336698;  // one channel, one step
    b.pixels[4 * 8 + 6] = 0;
    auto d = randomplay::difference(a, b);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pixels, 2);
    EXPECT_EQ(std::vector<int>({d->left, d->top, d->right, d->bottom}), std::vector<int>({3, 2, 7, 5}));
    auto sized = randomplay::difference(a, plain(6, 8, 0xFF336699));
    ASSERT_TRUE(sized) << "pictures of two sizes never match";
    EXPECT_EQ(sized->pixels, 48);
}

// Scripts with a pair of snapshots around a trip out of a view and back in.
const char* const kToF1 =
    "wait 2f\ntap gameAll.playbtn\ntap gameAll.skipbtn\nwait 3s\ntap gameAll.games.rightbtn\nwait 1s\n";

struct Pair {
    const char* name;
    const char* lines;     // runner lines after kToF1
    const char* reported;  // the difference reported, as a regular expression; "" none
};

const Pair kPairs[] = {
    {.name = "a wall left and entered again; the play timer's digits count on",
     .lines = "snapshot restore1_f1_entry.png\n"
              "tap gameAll.games.rightbtn\nwait 1s\ntap gameAll.games.leftbtn\nwait 3s\n"
              "snapshot restore1_f1_back.png\n",
     .reported = ""},
    {.name = "a close-up left by its down arrow and entered again by its hotspot",
     .lines = "tap gameAll.games.v_f1.mv6\nwait 1s\nsnapshot restore1_f9_entry.png\n"
              "tap gameAll.games.downbtn\nwait 1s\ntap gameAll.games.v_f1.mv6\nwait 1s\n"
              "snapshot restore1_f9_back.png\n",
     .reported = ""},
    {.name = "a flag set meanwhile shows",
     .lines = "snapshot restore1_f1_entry.png\nset MyVar.Move3 true\n"
              "tap gameAll.games.rightbtn\nwait 1s\ntap gameAll.games.leftbtn\nwait 1s\n"
              "snapshot restore1_f1_back.png\n",
     .reported = "^restoration: f1 shows [0-9]+ pixels otherwise after leaving and coming back, in the box "
                 "[0-9]+,[0-9]+ to [0-9]+,[0-9]+ \\(flags changed meanwhile: Move3\\)$"},
    {.name = "an entry never entered again compares nothing",
     .lines = "snapshot restore1_f1_entry.png\nset MyVar.Move3 true\ntap gameAll.games.v_f1.mv6\nwait 1s\n",
     .reported = ""},
};

TEST(Restoration, APairOfPicturesNamesWhatChangedAndOnlyThat) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.name);
        std::string found;
        for (const std::string& b :
             randomplay::replayChecked(std::string(kToF1) + p.lines, {.seed = 1, .probeAnswers = false}))
            found += b + "\n";
        if (!*p.reported)
            EXPECT_EQ(found, "");
        else
            EXPECT_TRUE(std::regex_search(found, std::regex(p.reported, std::regex::multiline))) << found;
    }
}

// Something outside the views (the bar) changed between the two pictures:
// the difference is boxed where it shows.
TEST(Restoration, ADifferenceIsBoxedWhereItShows) {
    randomplay::PlaySession s({.seed = 1, .probeAnswers = false});
    std::string error;
    ASSERT_TRUE(s.play(kToF1, error)) << error;
    randomplay::PictureChecker checker;
    EXPECT_FALSE(checker.onSnapshot(s, randomplay::entryPictureName(1, "f1")));
    rt::DisplayObject* help = s.games()->speedControl()->childByName("helpBut");
    rt::Rect box = help->bounds(nullptr);
    help->setVisible(false);
    std::optional<std::string> d = checker.onSnapshot(s, randomplay::backPictureName(1, "f1"));
    ASSERT_TRUE(d);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*d, m, std::regex("in the box ([0-9]+),([0-9]+) to ([0-9]+),([0-9]+)$"))) << *d;
    EXPECT_GE(std::stoi(m[1]), int(box.x) - 1);
    EXPECT_GE(std::stoi(m[2]), int(box.y) - 1);
    EXPECT_LE(std::stoi(m[3]), int(box.x + box.width) + 1);
    EXPECT_LE(std::stoi(m[4]), int(box.y + box.height) + 1);
    EXPECT_EQ(checker.compared(), 1);
}

// The level's own script, from the title screen to the escape, with every
// view it enters left and entered again.
TEST(Restoration, EveryViewTheLevelEntersLooksTheSameWhenEnteredAgain) {
    randomplay::PlayerOptions o;
    o.seed = 1;
    o.events = 0;
    o.probeAnswers = false;
    o.preludeCommands = kLevelCommands < 0 ? int(randomplay::levelCommands().size()) : kLevelCommands;
    o.restoration = true;
    randomplay::PlayResult r = randomplay::playRandomly(o);
    ASSERT_FALSE(r.failure) << r.failure->report;
    EXPECT_EQ(r.stats.differences, 0);
    // Most entries can be checked; a close-up whose hotspot is spent cannot be entered again.
    EXPECT_GT(r.stats.entriesChecked, 3 * r.stats.noWayBack) << r.stats.entriesChecked << " checked";
    EXPECT_EQ(r.stats.neverAtRest, 0);
    if (kLevelCommands < 0) EXPECT_EQ(r.finalState.substr(0, 4), "cong") << r.finalState;
}

TEST(Restoration, SeededRandomRunsFindNoDifference) {
    for (std::uint64_t seed : {2, 3, 4}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        randomplay::PlayerOptions o;
        o.seed = seed;
        o.events = kSeededEvents;
        o.preludeAtMost = kPreludeAtMost;
        o.restoration = true;
        randomplay::PlayResult r = randomplay::playRandomly(o);
        EXPECT_FALSE(r.failure) << r.failure->report << "\nThe session as a runner script:\n" << randomplay::shrink(r, 20);
        EXPECT_GT(r.stats.entriesChecked, 0);
    }
}

}  // namespace
