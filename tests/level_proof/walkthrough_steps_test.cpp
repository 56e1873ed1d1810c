// The walkthrough panel without a video, on the real game: along a planned
// way out, before every move on the room's objects, the panel words the step
// the model gives for the model's own state of play. So the panel reads the
// live flags, the bar and the view as the model names them, and the step it
// shows is one the model can take now. Pictures of the panel at the
// checkpoints of the level go to <build>/review/level/ for looking at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "game/solver/level_model.h"
#include "game/solver/model_player.h"
#include "game/solver/next_step.h"
#include "game/solver/solution_planner.h"
#include "level_driver.h"

namespace {

using namespace game::solver;

const LevelModel& model() {
    static const LevelModel m = buildLevelModel();
    return m;
}


// The names of the variables two states disagree on.
std::string differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::string out;
    for (const auto& [name, v] : model().vars.byName)
        if (a[size_t(v)] != b[size_t(v)]) out += " " + name + (a[size_t(v)] ? "=1" : "=0");
    return out;
}

TEST(WalkthroughSteps, ThePanelWordsTheModelsStepBeforeEveryMoveOnTheWayOut) {
    Plan plan = planToEscape(model(), model().start, plainLandmarks(model(), model().start),
                             [](const std::vector<bool>&) { return true; });
    ASSERT_TRUE(plan.reachesEscape);
    // Pictures where the level's checkpoints fall: the first move, and the
    // moves that take the key, open the lens puzzle, fill the masks board's
    // second place and bring the last wood.
    const std::map<std::string, std::string> pictureAfterFlag = {
        {"key1_taken", "after_the_key"},
        {"hairpin1_hitted", "before_the_lens"},
        {"mask2_hitted", "mid_board"},
        {"wood4_taken", "before_the_escape"},
    };
    std::filesystem::create_directories(LEVEL_REVIEW_DIR);
    auto picture = [](const std::string& name) { return std::string(LEVEL_REVIEW_DIR) + "/walkthrough_" + name + ".png"; };

    ModelPlayer player(model());
    levelproof::LevelDriver game(model());
    std::map<std::string, bool> pictured;
    int asked = 0;
    for (size_t i = 0; i < plan.moves.size(); ++i) {
        const Move& m = model().moves[plan.moves[i]];
        if (!betweenViews(m)) {
            std::string png;
            if (asked == 0) png = picture("start");
            for (const auto& [flag, name] : pictureAfterFlag)
                if (!pictured[name] && player.state()[size_t(model().vars.byName.at(flag))]) {
                    pictured[name] = true;
                    png = picture(name);
                }
            ASSERT_EQ(game.state(), player.state()) << "before " << i + 1 << ". " << m.words << differing(game.state(), player.state());
            const std::string expected = nextStep(recordOfState(model(), player.state()), player.heldList(), player.view());
            ASSERT_FALSE(expected.empty()) << "before " << i + 1 << ". " << m.words;
            ASSERT_EQ(game.walkthroughStep(png), expected) << "before " << i + 1 << ". " << m.words;
            ASSERT_EQ(game.state(), player.state()) << "opening the panel changed the play, before " << m.words;
            ++asked;
        }
        ASSERT_EQ(game.perform(m), "") << i + 1 << ". " << m.words;
        player.play(m);
    }
    EXPECT_EQ(pictured.size(), pictureAfterFlag.size());
    EXPECT_TRUE(game.congratulated());
}

}  // namespace
