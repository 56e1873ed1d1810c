// The first frame a host draws is the whole title screen: its buttons are
// there before any display frame has run, and the picture does not change
// when the title's frame is entered and its buttons start answering taps.
#include <string>

#include "game/services.h"
#include "screens_fixture.h"

namespace {

using shellscreens::ScreensTest;

const char* const kTitleButtons[] = {"gameAll.playbtn", "gameAll.insbtn", "gameAll.wmc", "gameAll.NewAppMc"};

class TitleAtOnce : public ScreensTest {
protected:
    // The game as a host starts it, sounds and all, with nothing run yet.
    void startGame() {
        stage = std::make_unique<rt::Stage>(game::library(), 30, 1, 800, 480);
        platform = std::make_unique<hosts::HeadlessPlatform>([this](const std::string& l) { trace.push_back(l); });
        stage->setTraceSink([this](const std::string& l) { trace.push_back(l); });
        game::start(*stage, *platform);
    }
    void TearDown() override {
        game::services().musicPending = false;  // the sounds were never finished
        ScreensTest::TearDown();
    }
    bool shown(const rt::DisplayObject* o) {
        for (; o; o = o->parent())
            if (!o->visible() || o->alpha() <= 0) return false;
        return true;
    }
    std::unique_ptr<hosts::CairoCanvas> picture() {
        auto canvas = std::make_unique<hosts::CairoCanvas>(800, 480);
        hosts::renderStage(*stage, *canvas);
        return canvas;
    }
};

TEST_F(TitleAtOnce, TheFirstFrameHoldsTheTitlesButtonsAndIsTheTitleAsItStays) {
    startGame();
    ASSERT_EQ(stage->frameCount(), 0u);
    for (const char* path : kTitleButtons) {
        SCOPED_TRACE(path);
        rt::DisplayObject* button = find(path);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->onStage());
        EXPECT_TRUE(shown(button));
        const rt::Rect b = button->bounds(nullptr);
        EXPECT_GE(b.width, 44);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.right() <= 800 && b.bottom() <= 480);
        EXPECT_FALSE(textOf(std::string(path) + ".label").empty());
    }
    const auto first = picture();

    // The title's frame is entered: the buttons now answer taps.
    frames(1);
    ASSERT_EQ(flow().screen(), "start");
    EXPECT_TRUE(find("gameAll.playbtn")->hasEventListener(rt::EventType::Tap));
    const auto title = picture();
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) differing += first->pixel(x, y) != title->pixel(x, y);
    EXPECT_EQ(differing, 0) << "the first frame is the title screen as it stays";
}

}  // namespace
