/*
 * SDL events are built by hand and passed straight to the mapper's handle(), so no window or event
 * queue is needed. What the mapper makes of them travels through the stage to listeners that
 * append lines to a shared log, and what it tells its host comes back as handle()'s return value.
 * A test sends events, then compares the drained log or the returned flags. The mapper keeps state
 * between calls, such as which fingers are down and whether the game is in the background, so the
 * order of the events within a test matters.
 */
#include "hosts/native/input_mapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display_object.h"

namespace {

// The event is zeroed first so that fields a test does not set hold no stray values. A which of 0
// stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes up from
// touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL reports finger positions as fractions of the window, not pixels: in a window 800 wide, x =
// 0.25 means 200.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The text is copied into the event's own fixed array. SDL_strlcpy cuts longer input at a byte,
// which could split a character, so keep test strings short.
SDL_Event text(const char* utf8) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

// For a size change data1 is the new width and data2 the new height; the other window events here
// leave both at 0.
SDL_Event window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    return e;
}

// A stage 800 x 480 with one button (a container over a box at 100,100 200x100)
// that records what reaches the game, one line per event.
class InputMapperTest : public ::testing::Test {
protected:
    InputMapperTest() : stage_(library_), input_(stage_) {
        // Fingers come as fractions, so the mapper needs a window size before it can place them.
        // With this one, 0.5 of the height is y = 240.
        input_.setWindowSize(800, 480);
        auto button = std::make_shared<rt::DisplayObject>();
        button->setName("button");
        auto face = std::make_shared<rt::ShapeData>();
        rt::ShapeLayer l;
        l.path.rect(100, 100, 200, 100);
        l.filled = true;
        face->layers.push_back(l);
        button->addChild(std::make_shared<rt::Shape>(face));
        stage_.root().addChild(button);
        record(stage_.root(), rt::EventType::TouchBegin, "begin");
        record(stage_.root(), rt::EventType::TouchMove, "move");
        record(stage_.root(), rt::EventType::TouchEnd, "end");
        record(stage_.root(), rt::EventType::Activate, "activate");
        record(stage_.root(), rt::EventType::Deactivate, "deactivate");
        record(*button, rt::EventType::Tap, "tap");
        record(*button, rt::EventType::Over, "over");
        record(*button, rt::EventType::Out, "out");
        stage_.root().addEventListener(rt::EventType::KeyDown, "keys", [this](rt::Event& e) {
            if (e.key == rt::Key::Character)
                log_.push_back("char " + std::to_string(unsigned(e.character)));
            else
                log_.push_back("key " + std::to_string(int(e.key)));
            // The listener's answer goes back through the mapper: with consumeKeys_ set, a BACK
            // key counts as used by the game and backPassedOn stays false.
            e.handled = consumeKeys_;
        });
    }

    void record(rt::DisplayObject& obj, rt::EventType type, std::string what) {
        // The listener outlives this call, so what and type are captured by value. The object is
        // held by reference and must live as long as its listener.
        obj.addEventListener(type, "rec", [this, what, type, &obj](rt::Event& e) {
            if (e.currentTarget != &obj) return;  // bubbled from below
            std::string line = what;
            if (type == rt::EventType::TouchBegin || type == rt::EventType::TouchMove ||
                type == rt::EventType::TouchEnd)
                line += " " + std::to_string(e.touchId) + " @" + std::to_string(int(e.stagePoint.x)) + "," +
                        std::to_string(int(e.stagePoint.y));
            log_.push_back(line);
        });
    }

    // Swapping empties log_, so each check sees only the events since the previous take().
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log_);
        return out;
    }

    // Members are built in this order: the stage needs the library and the mapper needs the stage.
    // Reordering them would hand a constructor an object that does not exist yet.
    rt::SymbolLibrary library_;
    rt::Stage stage_;
    hosts::InputMapper input_;
    std::vector<std::string> log_;
    bool consumeKeys_ = false;
};

using Lines = std::vector<std::string>;

// The exact order is part of the check: the move is reported before the over it causes, and the
// tap comes after the end. The release is 10 pixels from the press but still on the button, so it
// counts as a tap.
TEST_F(InputMapperTest, MouseIsTouchZeroAndTapsWhatItPresses) {
    input_.handle(mouseMotion(150, 150));
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 150, 150));
    input_.handle(mouseButton(SDL_MOUSEBUTTONUP, 160, 150));
    EXPECT_EQ(take(), (Lines{"move 0 @150,150", "over", "begin 0 @150,150", "end 0 @160,150", "tap"}));
    input_.handle(mouseMotion(500, 300));
    EXPECT_EQ(take(), (Lines{"move 0 @500,300", "out"}));
}

TEST_F(InputMapperTest, LeavingTheWindowEndsOver) {
    input_.handle(mouseMotion(150, 150));
    // Drops the move and the over, so that the next take() holds only what leaving the window
    // produced.
    take();
    input_.handle(window(SDL_WINDOWEVENT_LEAVE));
    Lines lines = take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "out");
}

TEST_F(InputMapperTest, OnlyTheLeftButtonAndRealMousePress) {
    // This press has an ordinary mouse id and is dropped for its button alone. The next three are
    // dropped for their SDL_TOUCH_MOUSEID, although the button is the left one.
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 150, 150, 0, SDL_BUTTON_RIGHT));
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 150, 150, SDL_TOUCH_MOUSEID));
    input_.handle(mouseMotion(10, 10, SDL_TOUCH_MOUSEID));
    input_.handle(mouseButton(SDL_MOUSEBUTTONUP, 150, 150, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(take().empty()) << "SDL's mouse copies of touches must not press twice";
}

// SDL's finger ids can be any number, so the mapper hands out the lowest free id from 1, with 0
// kept for the mouse. When finger 9001 lifts, 1 is free again and goes to finger 7, while finger
// 42 keeps 2 until it lifts.
TEST_F(InputMapperTest, FingersGetSmallIdsInStagePixels) {
    input_.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));  // id 1
    input_.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));    // id 2
    input_.handle(finger(SDL_FINGERMOTION, 42, 0.75f, 0.25f));
    input_.handle(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    input_.handle(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));  // the lowest free id again
    input_.handle(finger(SDL_FINGERUP, 42, 0.75f, 0.25f));
    input_.handle(finger(SDL_FINGERUP, 7, 0.1f, 0.1f));
    EXPECT_EQ(take(), (Lines{"begin 1 @200,240", "begin 2 @400,120", "move 2 @600,120", "end 1 @200,240",
                             "begin 1 @80,48", "end 2 @600,120", "end 1 @80,48"}));
    EXPECT_EQ(input_.fingersDown(), 0u);
}

TEST_F(InputMapperTest, FingerTapsAfterAResize) {
    input_.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 960));
    EXPECT_EQ(stage_.width(), 1600);
    EXPECT_EQ(stage_.height(), 960);
    // Clears whatever the resize recorded, so that front() below is the finger's press.
    take();
    // The button's box lies at 100..300 x 100..200 in stage pixels whatever the window.
    input_.handle(finger(SDL_FINGERDOWN, 5, 150.f / 1600, 150.f / 960));
    // 150/1600 = 0.09375 and 150/960 = 0.15625 are exact as floats, so the recorder's cut to int
    // gives 150 and not 149.
    input_.handle(finger(SDL_FINGERUP, 5, 150.f / 1600, 150.f / 960));
    Lines lines = take();
    EXPECT_EQ(lines.front(), "begin 1 @150,150");
    EXPECT_EQ(lines.back(), "tap");
}

// A finger that never went down has no id, so neither its release nor its motion may reach the
// game.
TEST_F(InputMapperTest, UnknownFingerUpIsIgnored) {
    input_.handle(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    input_.handle(finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f));
    EXPECT_TRUE(take().empty());
}

TEST_F(InputMapperTest, BackKeysAndWhetherTheGameConsumedThem) {
    struct Case {
        SDL_Keycode sym;
        bool repeat;
        bool consume;
        Lines lines;
        bool passedOn;
    } cases[] = {
        {SDLK_ESCAPE, false, false, {"key 1"}, true},
        {SDLK_AC_BACK, false, false, {"key 1"}, true},
        {SDLK_ESCAPE, false, true, {"key 1"}, false},
        {SDLK_ESCAPE, true, false, {}, false},  // a held key is one press
        {SDLK_BACKSPACE, false, false, {"key 3"}, false},
        {SDLK_TAB, false, false, {"key 2"}, false},
        {SDLK_RETURN, false, false, {"key 4"}, false},
        {SDLK_KP_ENTER, false, false, {"key 4"}, false},
        {SDLK_a, false, false, {}, false},  // letters arrive as text input
        {SDLK_AC_SEARCH, false, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        // Must be set before handle(), because the listener reads it while the key is being
        // dispatched.
        consumeKeys_ = c.consume;
        auto out = input_.handle(key(c.sym, c.repeat));
        EXPECT_EQ(take(), c.lines);
        // Passing on is for BACK alone: an unhandled Tab or Enter gives false, and so does a
        // repeated Escape, which never reached the game.
        EXPECT_EQ(out.backPassedOn, c.passedOn);
    }
}

TEST_F(InputMapperTest, TextInputBecomesCharacters) {
    // The two bytes C3 A9 join to 233 and the three bytes E2 82 AC to 8364, so one event gives
    // four characters, not seven.
    input_.handle(text("a7\xC3\xA9\xE2\x82\xAC"));  // a 7 é €
    EXPECT_EQ(take(), (Lines{"char 97", "char 55", "char 233", "char 8364"}));
    input_.handle(text("\x01\x7F"));  // control characters are not typed
    EXPECT_TRUE(take().empty());
}

TEST(DecodeUtf8, SkipsMalformedBytes) {
    EXPECT_EQ(hosts::decodeUtf8("ok"), U"ok");
    EXPECT_EQ(hosts::decodeUtf8("\xF0\x9F\x94\x91"), U"\U0001F511");
    // FF can never occur in UTF-8; it is dropped alone and decoding goes on with the next byte.
    EXPECT_EQ(hosts::decodeUtf8("a\xFFz"), U"az");
    // E2 announces two more bytes but only one follows. The broken pair is dropped, while the z
    // that ended it is kept as a character of its own.
    EXPECT_EQ(hosts::decodeUtf8("a\xE2\x82z"), U"az");  // cut short
    EXPECT_EQ(hosts::decodeUtf8(""), U"");
}

TEST_F(InputMapperTest, LifecycleEventsAreForegroundAndBackground) {
    struct Case {
        SDL_Event event;
        Lines lines;
    } cases[] = {
        {plain(SDL_APP_WILLENTERBACKGROUND), {"deactivate"}},
        {plain(SDL_APP_DIDENTERFOREGROUND), {"activate"}},
        {window(SDL_WINDOWEVENT_MINIMIZED), {"deactivate"}},
        {window(SDL_WINDOWEVENT_MINIMIZED), {}},  // already in the background
        {window(SDL_WINDOWEVENT_RESTORED), {"activate"}},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), {}},  // another window in front is not the background
    };
    // All rows share one mapper and build on each other: the second minimize is silent only
    // because the first already put the game in the background. Keep their order.
    for (const Case& c : cases) {
        input_.handle(c.event);
        EXPECT_EQ(take(), c.lines);
    }
}

TEST_F(InputMapperTest, QuitAndRedrawOutcomes) {
    EXPECT_TRUE(input_.handle(plain(SDL_QUIT)).quit);
    EXPECT_TRUE(input_.handle(window(SDL_WINDOWEVENT_CLOSE)).quit);
    EXPECT_TRUE(input_.handle(window(SDL_WINDOWEVENT_EXPOSED)).redraw);
    auto resized = input_.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    // A new size asks for a redraw as well, since what was drawn for the old size no longer fits.
    EXPECT_TRUE(resized.resized && resized.redraw);
    EXPECT_FALSE(input_.handle(mouseMotion(1, 1)).quit);
}

TEST_F(InputMapperTest, AnOverlayThatTakesThePressGetsTheReleaseInstead) {
    std::vector<std::string> overlay;
    // The overlay takes the part of the window from x = 400 on. Only the press is tested against
    // it; once claimed, the pointer belongs to the overlay until release, wherever it moves.
    input_.claimPress = [&](rt::Point p) { return p.x >= 400; };
    input_.releaseClaimed = [&](rt::Point p) { overlay.push_back("release " + std::to_string(int(p.x))); };
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 450, 100));
    input_.handle(mouseMotion(150, 150));
    input_.handle(mouseButton(SDL_MOUSEBUTTONUP, 150, 150));
    // The release is delivered at 150, outside the overlay's area, so the overlay can tell that
    // the pointer was dragged off it.
    EXPECT_EQ(overlay, (Lines{"release 150"}));
    EXPECT_TRUE(take().empty()) << "the stage saw none of it";
    // The claim ended with the release, so this press is asked about afresh; 150 is below 400 and
    // it goes to the stage.
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 150, 150));  // outside the overlay: the game's
    input_.handle(mouseButton(SDL_MOUSEBUTTONUP, 150, 150));
    EXPECT_EQ(take().back(), "tap");
}

}  // namespace
