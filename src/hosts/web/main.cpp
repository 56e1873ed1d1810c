// The web host's entry points, called by the page (js/boot.js and the other
// page modules): start the game, hand it time and input, and deliver the
// outcomes of the page's services.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "game/entry.h"
#include "game/sound_maker.h"
#include "host.h"
#include "js_imports.h"

namespace {

using web::host;

web::Settings* pendingSettings = nullptr;

// A piece of the start-up's work: a sixteenth of a frame's sound (well under
// a millisecond in a phone's browser), or a couple of symbols.
constexpr std::size_t kWorkSoundUnits = game::SoundMaker::kFrameBudget / 16;
constexpr std::size_t kWorkSymbols = 2;

std::string str(const char* p, std::size_t n) { return p ? std::string(p, n) : std::string(); }

}  // namespace

extern "C" {

// Settings arrive one key at a time before start; returns whether the value was taken.
EMSCRIPTEN_KEEPALIVE int room_setting(const char* key, std::size_t keyLen, const char* value, std::size_t valueLen) {
    if (host()) return 0;
    if (!pendingSettings) pendingSettings = new web::Settings();
    return pendingSettings->set(str(key, keyLen), str(value, valueLen)) ? 1 : 0;
}

// Builds the game's symbol library, in a task of its own while the page
// still waits for its fonts; room_start builds it otherwise.
EMSCRIPTEN_KEEPALIVE void room_prepare() { game::library(); }

// The start-up's work (the sounds, the symbols no screen has needed yet) in
// short tasks of the page's own rather than in the frames, so that no task
// holds the page up long: called before room_start, then room_work from those
// tasks. A replay (?manual) leaves it in the frames, where it falls on the
// same frames as on the other hosts.
EMSCRIPTEN_KEEPALIVE void room_work_apart() { game::setStartUpWorkApart(true); }

// Works on it for about `ms` milliseconds, in pieces far shorter than that;
// returns 1 while any is left.
EMSCRIPTEN_KEEPALIVE int room_work(double ms) {
    const double until = emscripten_get_now() + ms;
    do {
        if (!game::stepStartUpWork(kWorkSoundUnits, kWorkSymbols)) return 0;
    } while (emscripten_get_now() < until);
    return 1;
}

// The room's art pack, fetched by the page once the title shows; 0 when the
// bytes are not a good pack (the reason goes to the console).
EMSCRIPTEN_KEEPALIVE int room_art(const std::uint8_t* bytes, std::size_t size) {
    std::string why;
    if (game::addRoomArt(bytes, size, &why)) {
        room_js_work_waiting();  // its symbols, built ahead like the title's
        return 1;
    }
    web::trace("room art refused: " + why);
    return 0;
}

// `demo` starts the runtime's demo scene instead of the game (the page's ?demo).
// Nothing is drawn yet: the first room_tick draws, in a task of its own.
EMSCRIPTEN_KEEPALIVE void room_start(std::uint32_t seedLow, std::uint32_t seedHigh, int width, int height,
                                     double canvasRatio, double screenRatio, int demo) {
    if (host()) return;
    web::Settings settings = pendingSettings ? *pendingSettings : web::Settings();
    delete pendingSettings;
    pendingSettings = nullptr;
    std::uint64_t seed = (std::uint64_t(seedHigh) << 32) | seedLow;
    web::setHost(new web::Host(std::move(settings), seed ? seed : 1, width, height, canvasRatio, screenRatio));
    web::trace("frame rate " + std::to_string(int(std::lround(host()->stage.frameRate()))));
    if (demo)
        game::startDemo(host()->stage, host()->platform);
    else
        game::start(host()->stage, host()->platform);
}

// Advances the game by the time since the last call; draws what changed, if
// anything that shows did. Returns 1 when a frame was drawn.
EMSCRIPTEN_KEEPALIVE int room_tick(double elapsedMs) {
    if (!host()) return 0;
    // A replay hands outcomes over in room_settled only, after the frame that asked.
    if (!host()->eventsWaitForSettle) host()->platform.runDeferred();
    host()->stage.advanceTime(elapsedMs);
    if (host()->events && !host()->eventsWaitForSettle && host()->stage.document())
        host()->events->afterFrame(*host()->stage.document());
    return host()->draw() ? 1 : 0;
}

// From now on the page gets the game's own events (?events). With
// `afterSettle` they are looked at only by room_settled, which a replay calls
// once the answers to a frame's requests are in: a frame, its answers, then
// the look, as the runner and the native window do it.
EMSCRIPTEN_KEEPALIVE void room_events(int on, int afterSettle) {
    if (!host() || !on || host()->events) return;
    host()->eventsWaitForSettle = afterSettle != 0;
    host()->platform.holdOutcomes(afterSettle != 0);
    host()->startEvents();
}

// A replay's step: on to the stage's next display frame exactly (as the native
// window's fixed step does), drawn when something changed.
EMSCRIPTEN_KEEPALIVE void room_step_frame() {
    if (!host()) return;
    rt::Stage& stage = host()->stage;
    stage.advanceUs(stage.nextFrameUs() - stage.nowUs());
    if (host()->events && !host()->eventsWaitForSettle && stage.document()) host()->events->afterFrame(*stage.document());
    host()->draw();
}

// A replay's frame is settled: hand over what has arrived, then note the events.
EMSCRIPTEN_KEEPALIVE void room_settled() {
    if (!host()) return;
    host()->platform.runDeferred();
    if (host()->events && host()->stage.document()) host()->events->afterFrame(*host()->stage.document());
}

// canvasRatio: canvas pixels per CSS pixel (capped); screenRatio: the device's pixel ratio.
EMSCRIPTEN_KEEPALIVE void room_resize(int cssWidth, int cssHeight, double canvasRatio, double screenRatio) {
    if (!host()) return;
    host()->resize(cssWidth, cssHeight, canvasRatio, screenRatio);
    host()->draw(true);
}

// kind: 0 down, 1 move, 2 up; the point is in stage pixels.
EMSCRIPTEN_KEEPALIVE void room_pointer(int kind, int id, double x, double y) {
    if (!host()) return;
    rt::Point p{x, y};
    if (kind == 0)
        host()->stage.pointerDown(id, p);
    else if (kind == 1)
        host()->stage.pointerMove(id, p);
    else
        host()->stage.pointerUp(id, p);
}

// Returns whether the game (or the host, for an open web view) consumed the key.
EMSCRIPTEN_KEEPALIVE int room_key(int key, std::uint32_t character) {
    if (!host()) return 0;
    auto k = rt::Key(key);
    bool consumed = host()->stage.keyDown(k, char32_t(character));
    if (k == rt::Key::Back) {
        // BACK always closes a web view the game left open.
        if (host()->platform.webViewOpen()) {
            host()->platform.closeWebView();
            consumed = true;
        }
        web::trace(consumed ? "host BACK consumed" : "host BACK passed on");
    }
    return consumed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void room_set_active(int foreground) {
    if (!host() || host()->stage.active() == (foreground != 0)) return;
    web::trace(foreground ? "host foreground" : "host background");
    host()->stage.setActive(foreground != 0);
}

// Whether a focused input field is waiting for typed characters.
// The stage point (CSS pixels) at the middle of an object of the document, by
// its dotted path, for tests that tap what they name; false when there is none.
EMSCRIPTEN_KEEPALIVE int room_point_of(const char* path, std::size_t pathLen, double* xy) {
    if (!host() || !host()->stage.document()) return 0;
    const rt::DisplayObject* o = host()->stage.document()->findPath(str(path, pathLen));
    if (!o || !o->onStage()) return 0;
    rt::Rect b = o->bounds(nullptr);
    xy[0] = b.x + b.width / 2;
    xy[1] = b.y + b.height / 2;
    return 1;
}

EMSCRIPTEN_KEEPALIVE int room_wants_text() { return host() && host()->stage.focus() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void room_http_done(int id, int ok, int status, const char* body, std::size_t bodyLen,
                                         const char* error, std::size_t errorLen) {
    if (!host()) return;
    rt::HttpResult r;
    r.ok = ok != 0;
    r.status = status;
    r.body = str(body, bodyLen);
    r.error = str(error, errorLen);
    host()->platform.httpDone(id, std::move(r));
}

// `rgba` is width*height straight RGBA pixels, or null when decoding failed.
EMSCRIPTEN_KEEPALIVE void room_image_done(int id, const std::uint8_t* rgba, int width, int height) {
    if (!host()) return;
    std::shared_ptr<rt::Image> img;
    if (rgba && width > 0 && height > 0) {
        img = std::make_shared<rt::Image>();
        img->width = width;
        img->height = height;
        img->id = rt::Image::nextId();
        img->pixels.resize(std::size_t(width) * height);
        for (std::size_t i = 0; i < img->pixels.size(); ++i) {
            const std::uint8_t* p = rgba + 4 * i;
            img->pixels[i] = rt::argb(p[3], p[0], p[1], p[2]);
        }
    }
    host()->platform.imageDone(id, std::move(img));
}

EMSCRIPTEN_KEEPALIVE void room_video_event(int id, int event, int data) {
    if (host()) host()->platform.videoEvent(id, rt::VideoEvent(event), data);
}

}  // extern "C"
