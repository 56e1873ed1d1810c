// The panels and the screens the runner's scripts cannot reach yet, played
// with the real art: the volume knobs, the rating prompt, the congratulation
// screen. Each also leaves a picture in <build>/review/shell/.
#include "screens_fixture.h"

namespace shellscreens {
namespace {

struct KnobCase {
    int stageWidth, stageHeight;
    const char* slider;
    bool music;
};

class VolumeKnobs : public ScreensTest, public ::testing::WithParamInterface<KnobCase> {
protected:
    // Drags the knob to a stage x and lets a frame pass before letting go, as a finger would.
    void dragKnob(rt::DisplayObject* knob, double toStageX) {
        rt::Point from = centreOf(knob);
        stage->pointerDown(1, from);
        stage->pointerMove(1, {toStageX, from.y});
        frames(1);
        stage->pointerUp(1, {toStageX, from.y});
    }
};

TEST_P(VolumeKnobs, StartAtHalfAndReachBothEnds) {
    const KnobCase c = GetParam();
    startApp(c.stageWidth, c.stageHeight);
    flow().muteFun();
    frames(1);
    std::string knobPath = std::string("gameAll.soundMc.") + c.slider + ".slider_mc";
    rt::DisplayObject* knob = find(knobPath);
    ASSERT_NE(knob, nullptr);
    auto volume = [&] { return c.music ? flow().soundVolume : flow().svol; };
    EXPECT_EQ(textOf(knobPath + ".txt"), "50");
    EXPECT_DOUBLE_EQ(volume(), 0.5);
    if (c.stageWidth == 800 && c.music) snapshot("volume_panel");

    dragKnob(knob, 0);
    EXPECT_EQ(textOf(knobPath + ".txt"), "0");
    EXPECT_DOUBLE_EQ(volume(), 0.0);
    dragKnob(knob, c.stageWidth);
    EXPECT_EQ(textOf(knobPath + ".txt"), "100");
    EXPECT_DOUBLE_EQ(volume(), 1.0);
    if (c.stageWidth == 800 && c.music) snapshot("volume_panel_full");
    // The knob stays on its track: the whole knob inside the panel's paper.
    rt::Rect k = knob->bounds(find("gameAll.soundMc"));
    EXPECT_LE(k.x + k.width, 618);
    EXPECT_GE(k.y, 86);
}

INSTANTIATE_TEST_SUITE_P(Sliders, VolumeKnobs,
                         ::testing::Values(KnobCase{800, 480, "track_mc", true}, KnobCase{800, 480, "sound_mc", false},
                                           KnobCase{1600, 480, "track_mc", true},
                                           KnobCase{640, 360, "sound_mc", false}));

TEST_F(ScreensTest, TheRatingPromptComesUpOverTheDialogAndItsButtonsTakeTaps) {
    probeSucceeds = true;
    startApp();
    waitMs(50);
    ASSERT_EQ(root().netStatus, 1);
    // Two counted BACK presses bring the prompt up; the dialog is raised by the first.
    stage->keyDown(rt::Key::Back);
    tap("gameAll.exitBg.conBtn");
    stage->keyDown(rt::Key::Back);
    frames(1);
    rt::DisplayObject* dialog = find("ratingDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->visible());
    EXPECT_EQ(textOf("ratingDialog.title"), "Rate This App");
    EXPECT_EQ(textOf("ratingDialog.neverBtn.label"), "Don't ask again");
    snapshot("rating_prompt");
    for (const char* b : {"rateBtn", "laterBtn", "neverBtn"}) {
        rt::DisplayObject* button = find(std::string("ratingDialog.") + b);
        ASSERT_NE(button, nullptr) << b;
        EXPECT_EQ(stage->targetAt(centreOf(button)), button) << b << " is covered";
    }
    // Outside the panel the dimmer takes the tap, not the dialog's buttons beneath.
    EXPECT_EQ(stage->targetAt({400, 20}), dialog);
    tap("ratingDialog.laterBtn");
    EXPECT_FALSE(dialog->visible());
}

TEST_F(ScreensTest, TheCongratulationScreenShowsTheRecordedTime) {
    startApp();
    game::MyVar.Minutes = "01";
    game::MyVar.Seconds = "05";
    flow().gotoScreen("cong");
    frames(1);
    EXPECT_EQ(textOf("gameAll.finalTime"), "01:05");
    snapshot("congratulation");
    for (const char* control : {"plyAgain", "wmc", "logoMc", "QuitBtn"}) {
        rt::DisplayObject* o = find(std::string("gameAll.") + control);
        ASSERT_NE(o, nullptr) << control;
        EXPECT_EQ(stage->targetAt(centreOf(o)), o) << control << " is covered";
    }
    tap("gameAll.QuitBtn");
    frames(1);
    EXPECT_TRUE(flow().exitBg()->visible());
    snapshot("congratulation_quit");
    // The dialog's dimmer lies over the buttons outside its panel.
    EXPECT_EQ(stage->targetAt(centreOf(find("gameAll.QuitBtn"))), flow().exitBg());
}

TEST_F(ScreensTest, TheStretchedTitleScreen) {
    startApp(1600, 480);
    EXPECT_DOUBLE_EQ(flow().scaleX(), 2.0);
    snapshot("title_1600x480");
    tap("gameAll.playbtn");
    frames(1);
    EXPECT_EQ(flow().screen(), "how");
}

}  // namespace
}  // namespace shellscreens
