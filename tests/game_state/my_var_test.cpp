#include <gtest/gtest.h>

#include <set>

#include "game/state/my_var.h"

namespace {

using game::MyVarRecord;

TEST(MyVar, EveryFlagStartsFalseAndHasOneUniqueName) {
    MyVarRecord r;
    std::set<std::string> names;
    for (const auto& f : game::progressFlags()) {
        EXPECT_FALSE(r.*f.field) << f.name;
        EXPECT_TRUE(names.insert(f.name).second) << "duplicate " << f.name;
    }
    // Spot checks across the families, by their exact names.
    for (const char* n : {"key1_taken", "hairpin_taken", "brush9_hitted", "Woods_hitted", "coin1_hitted", "pinopened",
                          "close9", "Move_9", "Check_3", "Clue4_check", "Puzz_Done"})
        EXPECT_TRUE(names.count(n)) << n;
    EXPECT_TRUE(std::isnan(r.cframe)) << "the return view has no value at start";
}

TEST(MyVar, ResetchClearsFlagsButKeepsTheTimerAndFinalTime) {
    MyVarRecord r;
    for (const auto& f : game::progressFlags()) r.*f.field = true;
    r.IsClick = true;
    r.FinalGameScore = true;
    r.gcount = 65;
    r.Minutes = "01";
    r.Seconds = "05";
    r.MilliSeconds = 65000;
    r.cframe = 9;
    r.resetch();
    for (const auto& f : game::progressFlags()) EXPECT_FALSE(r.*f.field) << f.name;
    EXPECT_FALSE(r.IsClick);
    EXPECT_FALSE(r.FinalGameScore);
    EXPECT_EQ(r.gcount, 65);
    EXPECT_EQ(r.Minutes, "01");
    EXPECT_EQ(r.Seconds, "05");
    EXPECT_EQ(r.MilliSeconds, 65000);
    EXPECT_EQ(r.cframe, 9);
}

TEST(MyVar, FlagsAreFoundByName) {
    MyVarRecord r;
    bool* f = game::findFlag(r, "Masks_hitted");
    ASSERT_NE(f, nullptr);
    *f = true;
    EXPECT_TRUE(r.Masks_hitted);
    EXPECT_EQ(game::findFlag(r, "masks_hitted"), nullptr) << "names are exact";
}

}  // namespace
