/*
 * Turns scripted inputs into SDL events and pushes them onto SDL's queue when their frame comes.
 * pushDue() puts the inputs in frame order, then walks next_ forward through them, and push() acts
 * on one input. Positions come in window units; a tap becomes mouse events, while the touch kinds
 * become finger events, which SDL measures as fractions of the window.
 */
#include "injector.h"

#include <algorithm>
#include <cstring>

namespace hosts {

namespace {

SDL_Keycode keycodeOf(const std::string& name) {
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "back") return SDLK_AC_BACK;
    if (name == "tab") return SDLK_TAB;
    if (name == "enter") return SDLK_RETURN;
    // Any name not listed above ends up here, not just backspace.
    return SDLK_BACKSPACE;
}

}  // namespace

int Injector::pushDue(long frame, int windowW, int windowH) {
    // Sorting must stop once next_ has moved, since it is an index into the sorted order. The
    // stable sort keeps inputs of one frame in the order given.
    if (next_ == 0)
        std::stable_sort(inputs_.begin(), inputs_.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
    int pushed = 0;
    // Catches up on skipped frames: with inputs at 3, 3 and 7, a call for frame 5 pushes two and a
    // call for 7 pushes the third.
    for (; next_ < inputs_.size() && inputs_[next_].frame <= frame; ++next_, ++pushed)
        push(inputs_[next_], windowW, windowH);
    return pushed;
}

void Injector::push(const InjectedInput& in, int windowW, int windowH) {
    using K = InjectedInput::Kind;
    Uint32 windowId = SDL_GetWindowID(window_);
    SDL_Event e;
    switch (in.kind) {
        case K::Tap:
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_zero(e);
                e.type = type;
                e.button.windowID = windowId;
                // Must differ from SDL_TOUCH_MOUSEID, or InputMapper would drop the click as a
                // copy of a touch.
                e.button.which = 0;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = int(in.x);
                e.button.y = int(in.y);
                SDL_PushEvent(&e);
            }
            break;
        case K::Touch:
            for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
                SDL_zero(e);
                e.type = type;
                e.tfinger.touchId = 1;
                e.tfinger.fingerId = 7;
                // In a window 640 wide, x = 320 becomes 0.5, which InputMapper multiplies back. A
                // window of no size gives 0 instead of a division by zero.
                e.tfinger.x = windowW > 0 ? float(in.x / windowW) : 0.f;
                e.tfinger.y = windowH > 0 ? float(in.y / windowH) : 0.f;
                e.tfinger.pressure = 1;
                SDL_PushEvent(&e);
            }
            break;
        case K::Down:
        case K::Move:
        case K::Up:
            SDL_zero(e);
            e.type = in.kind == K::Down ? SDL_FINGERDOWN : in.kind == K::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
            e.tfinger.touchId = 1;
            // Down, Move and Up share this id, which ties them into one stroke.
            e.tfinger.fingerId = 7;
            e.tfinger.x = windowW > 0 ? float(in.x / windowW) : 0.f;
            e.tfinger.y = windowH > 0 ? float(in.y / windowH) : 0.f;
            e.tfinger.pressure = in.kind == K::Up ? 0.f : 1.f;
            SDL_PushEvent(&e);
            break;
        case K::Key:
            SDL_zero(e);
            e.type = SDL_KEYDOWN;
            e.key.windowID = windowId;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = keycodeOf(in.text);
            e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
            SDL_PushEvent(&e);
            // SDL_PushEvent copies the event, so the same one can be turned into the release.
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            SDL_PushEvent(&e);
            break;
        case K::Text:
            SDL_zero(e);
            e.type = SDL_TEXTINPUT;
            e.text.windowID = windowId;
            // At most one byte less than the buffer is copied, so a zero left by SDL_zero ends the
            // text; longer text is cut.
            std::strncpy(e.text.text, in.text.c_str(), sizeof e.text.text - 1);
            SDL_PushEvent(&e);
            break;
        case K::Background:
        case K::Foreground:
            SDL_zero(e);
            e.type = in.kind == K::Background ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
            SDL_PushEvent(&e);
            break;
        case K::Resize:
            SDL_SetWindowSize(window_, int(in.x), int(in.y));
            break;
        case K::Quit:
            SDL_zero(e);
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            break;
    }
}

}  // namespace hosts
