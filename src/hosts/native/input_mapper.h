// Turns SDL's events into the stage's input: the mouse and every finger as
// touch points (the mouse is touch 0, fingers 1, 2, ... while they are down),
// Escape and the Android BACK key as BACK, typed text as characters, and the
// app and window lifecycle as foreground and background.
#pragma once

#include <SDL.h>

#include <map>

#include "runtime/function.h"
#include "runtime/stage.h"

namespace hosts {

class InputMapper {
public:
    explicit InputMapper(rt::Stage& stage) : stage_(stage) {}

    // The window's size in points, which is the stage's size.
    void setWindowSize(int w, int h);

    // Something drawn over the stage (the video stand-in) may take a press
    // before the stage sees it; it then also gets the release.
    rt::Function<bool(rt::Point)> claimPress;
    rt::Function<void(rt::Point)> releaseClaimed;

    struct Outcome {
        bool quit = false;
        bool backPassedOn = false;  // BACK that the game did not consume
        bool resized = false;
        bool redraw = false;  // the window needs its picture again
    };
    Outcome handle(const SDL_Event& e);

    // Touch ids of the fingers now down (tests, diagnostics).
    std::size_t fingersDown() const { return fingers_.size(); }

private:
    rt::Point fingerPoint(float x, float y) const;
    void press(int id, rt::Point p);
    void move(int id, rt::Point p);
    void release(int id, rt::Point p);
    void handleWindow(const SDL_WindowEvent& w, Outcome& out);
    void handleKey(const SDL_KeyboardEvent& k, Outcome& out);
    void handleText(const char* utf8);

    rt::Stage& stage_;
    int windowW_ = 0, windowH_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
    int claimedBy_ = -1;  // touch id whose press the overlay took
};

// Code points of a UTF-8 text; malformed bytes are skipped.
std::u32string decodeUtf8(const char* utf8);

}  // namespace hosts
