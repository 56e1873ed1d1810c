/*
 * Translates SDL events into stage input and tells the host, in the returned Outcome, what is left
 * for it to do. handle() sorts events by type; mouse and finger events meet in press(), move() and
 * release(), where the claimPress callback may take a pointer away from the stage. Such a claim
 * lasts from that press to the same pointer's release. Finger positions are scaled by the stored
 * window size, so that size must be current before they are handled.
 */
#include "input_mapper.h"

#include <string>

namespace hosts {

namespace {

// Fingers are numbered from 1, so the mouse never shares an id with one.
constexpr int kMouseTouchId = 0;
// Where the pointer goes when the mouse leaves the window, so nothing stays "over".
constexpr rt::Point kOutside{-100000, -100000};

}  // namespace

// Decodes text that must end in a zero byte. Malformed sequences are left out and decoding goes on
// after them.
std::u32string decodeUtf8(const char* utf8) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        unsigned c = *s;
        // The lead byte tells how many bytes follow; -1 marks one that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            ++s;
            continue;
        }
        // Strips the length bits from the lead byte. For the hex bytes C3 A9, extra is 1 and C3 &
        // 1F gives 3; the loop then makes (3 << 6) | 29, which is E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        int i = 1;
        // The closing zero is no continuation byte, so the loop cannot run past the end.
        for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) cp = (cp << 6) | (s[i] & 0x3F);
        if (i <= extra) {  // cut short
            // Goes on at the byte that broke the sequence, not after it: hex C3 41 still yields
            // the letter A.
            s += i;
            continue;
        }
        s += extra + 1;
        out += cp;
    }
    return out;
}

void InputMapper::setWindowSize(int w, int h) {
    windowW_ = w;
    windowH_ = h;
}

rt::Point InputMapper::fingerPoint(float x, float y) const { return {double(x) * windowW_, double(y) * windowH_}; }

void InputMapper::press(int id, rt::Point p) {
    // One pointer can be claimed at a time; until it is released, other presses go straight to the
    // stage.
    if (claimedBy_ < 0 && claimPress && claimPress(p)) {
        claimedBy_ = id;
        return;
    }
    stage_.pointerDown(id, p);
}

void InputMapper::move(int id, rt::Point p) {
    if (id == claimedBy_) return;
    stage_.pointerMove(id, p);
}

void InputMapper::release(int id, rt::Point p) {
    if (id == claimedBy_) {
        // Cleared before the callback, so a new press can already be claimed while it runs.
        claimedBy_ = -1;
        if (releaseClaimed) releaseClaimed(p);
        return;
    }
    stage_.pointerUp(id, p);
}

InputMapper::Outcome InputMapper::handle(const SDL_Event& e) {
    Outcome out;
    switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;

        // The mouse; SDL's copies of touches (SDL_TOUCH_MOUSEID) are left out,
        // the fingers arrive on their own below.
        case SDL_MOUSEBUTTONDOWN:
            // mouseDown_ keeps presses and releases paired: a second press, or a release without a
            // press, is ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            press(kMouseTouchId, {double(e.button.x), double(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            move(kMouseTouchId, {double(e.motion.x), double(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            release(kMouseTouchId, {double(e.button.x), double(e.button.y)});
            break;

        case SDL_FINGERDOWN: {
            if (fingers_.count(e.tfinger.fingerId)) break;
            int id = 1;  // the lowest id no finger holds
            // Repeats until a pass finds no clash, since the fingers need not come in order of id.
            // If 2 and then 1 are met, id rises to 2, then to 3, and a third pass confirms it.
            // With 1 and 3 held the result is 2.
            for (bool taken = true; taken;) {
                taken = false;
                for (const auto& [finger, used] : fingers_)
                    if (used == id) {
                        taken = true;
                        ++id;
                    }
            }
            fingers_[e.tfinger.fingerId] = id;
            press(id, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it != fingers_.end()) move(it->second, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            int id = it->second;
            // The id is copied out first, since erasing makes the iterator invalid. From here on a
            // new finger may take it.
            fingers_.erase(it);
            release(id, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        }

        case SDL_KEYDOWN:
            handleKey(e.key, out);
            break;
        case SDL_TEXTINPUT:
            handleText(e.text.text);
            break;

        case SDL_APP_WILLENTERBACKGROUND:
            stage_.setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            stage_.setActive(true);
            out.redraw = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window, out);
            break;
        default:
            break;
    }
    return out;
}

void InputMapper::handleWindow(const SDL_WindowEvent& w, Outcome& out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(w.data1, w.data2);
            stage_.resize(w.data1, w.data2);
            out.resized = out.redraw = true;
            break;
        // Minimise and restore are the desktop's background and foreground.
        // Hidden and shown are not: a window is hidden and shown as it is
        // first mapped, which must not raise the pause dialog at start.
        case SDL_WINDOWEVENT_MINIMIZED:
            stage_.setActive(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            stage_.setActive(true);
            out.redraw = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            out.redraw = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            out.redraw = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // With the button down the pointer stays where it was, so a drag is not thrown far off
            // by leaving the window.
            if (!mouseDown_) move(kMouseTouchId, kOutside);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.quit = true;
            break;
        default:
            break;
    }
}

void InputMapper::handleKey(const SDL_KeyboardEvent& k, Outcome& out) {
    switch (k.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (k.repeat) break;  // a held key is one press
            // A Back the stage does not use is left to the host.
            if (!stage_.keyDown(rt::Key::Back)) out.backPassedOn = true;
            break;
        case SDLK_BACKSPACE:
            stage_.keyDown(rt::Key::Backspace);
            break;
        case SDLK_TAB:
            stage_.keyDown(rt::Key::Tab);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            stage_.keyDown(rt::Key::Enter);
            break;
        default:
            break;  // characters come as text input
    }
}

void InputMapper::handleText(const char* utf8) {
    // Control characters are left out: enter, tab and backspace are handled as key events and must
    // not count twice.
    for (char32_t c : decodeUtf8(utf8))
        if (c >= 0x20 && c != 0x7F) stage_.keyDown(rt::Key::Character, c);
}

}  // namespace hosts
